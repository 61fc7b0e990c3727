#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// Names and folders of backup files, the backup hour and the reminder: rules with no database
// and no widget.
namespace schema::admin {

// Number of files from the pieces box: empty or "1" gives one file, "2" to "10" that many.
int piece_count(const QString& pieces_text);

// File names of one backup: "name.bak" for one file, "name_01.bak" ... "name_NN.bak" otherwise.
QStringList backup_file_names(const QString& file_name, int pieces);
// The same names inside `folder`, in the order of their numbers.
QStringList backup_file_paths(const QString& folder, const QString& file_name, int pieces);

// The proposed file name: Default_Backup_Velmor<year>_<date as eight digits>_<hour>_<minute>,
// hour and minute without leading zeros.
QString default_backup_name(int fiscal_year, const QString& jalali_today, const QTime& now);

// The proposed folder: the user's backup folder, or `back_place` under the program folder.
QString default_backup_folder(const QString& user_backup_folder, const QString& program_folder);

// Why a typed file name cannot name a backup file (a Persian message), or an empty text when it
// can. The name is one file name inside the chosen folder: no folder parts, no "..".
QString file_name_problem(const QString& file_name);

// The backup hour as it is stored: the typed text trimmed, "0" when it reads as no number or 0.
QString backup_hour_text(const QString& typed);

// True in minute 0 of the backup hour (the reminder label is shown).
bool backup_reminder_due(const QString& hour_text, const QTime& now);

// The number at the start of a text (blanks before it skipped), 0 when there is none.
long long leading_number(const QString& text);

// The command time-out in seconds that bounds a backup: the third line of SERVER.txt in the
// program folder (0, no bound, when that line is empty or not a whole number); 100 without the
// file.
int backup_timeout_seconds(const QString& program_folder);

}  // namespace schema::admin
