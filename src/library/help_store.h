#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "library/rights_guard.h"
#include "platform/db/connection.h"

// Help topics (`help_system`): one text per screen or area, read by the help screens, written in
// authoring mode, exchanged as a tab-separated text file.

struct help_topic {
    QString name;     // topic key, as a rule the screen's name; "main" for the general topic
    QString caption;  // title
    QString attach;   // the help text
    int radif = 0;    // order within the area
    int no = 0;       // area number
};

// The area a topic is filed under, from its key and title (20 when nothing matches).
int help_area_number(const QString& key, const QString& caption);

// The help topics live in a database of their own on the session's server, shared by every
// fiscal year: `help_account` on PostgreSQL, `help_account.sqlite` beside the year files of the
// embedded store. The system never creates it; an installation that has none has no help.
db::connection_params help_database_params(const db::connection_params& session);
// Opens the help database of the session's server, or nothing when that server has none.
// Throws db::db_error when it is there but cannot be opened.
std::unique_ptr<db::connection> open_help_database(db::connection& session);

// True when the help topics are installed on this connection (the help database's).
bool help_installed(db::connection& c);

// The topic of a key (blanks around the key ignored), or nothing.
std::optional<help_topic> load_help_topic(db::connection& c, const QString& name);
// Every topic, ordered by area and order.
QVector<help_topic> list_help_topics(db::connection& c);
// Replaces every row of the topic's key by one row, in one transaction; the area number is
// worked out from the key and title. Texts are stored without surrounding blanks.
// The help topics are every user's: writing one takes an administrator (`MENU_AMKAN_CARBAR` or
// `MENU_AMKAN_UPDATEABLE`); refusal otherwise.
void save_help_topic(db::connection& c, const rights_guard& rights, help_topic topic);
// Topics to print: the one key when given, else those of the chosen areas (none: nothing).
QVector<help_topic> help_topics_for_print(db::connection& c, const QString& one_name, const QVector<int>& areas);

// The exchange file "help_system.txt": one line per row, values in double quotes separated by
// tabs, CR LF line ends, in the Arabic single-byte code page. Returns false when it cannot be
// written.
bool write_help_exchange_file(const QString& path, const QVector<QStringList>& rows);
// Reads the five fields NAME, CAPTION, ATTACH, RADIF, NO of every line; a line with fewer values
// gives its last value to every remaining field. Nothing when the file cannot be read.
std::optional<QVector<QStringList>> read_help_exchange_file(const QString& path);
// Field widths of the exchange rows: NAME 100, CAPTION 100, ATTACH 8000, RADIF 5, NO 1.
QStringList help_exchange_columns();

// Text in the Arabic single-byte code page (windows-1256) and back; the Persian yeh, which the
// code page lacks, is written in its Arabic form (the Persian kaf it holds stays).
QByteArray to_arabic_code_page(const QString& text);
QString from_arabic_code_page(const QByteArray& bytes);
