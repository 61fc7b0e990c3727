#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "library/refusal.h"
#include "masterdata/master_context.h"
#include "masterdata/persons/person_record.h"

// Files attached to a person, stored whole in `data_public` (kind 13 for natural and 12 for
// legal persons, keyed by the code's number), numbered by `radif` from 0. Storing and deleting need
// the right to change persons (MENU_FILE_UPDATEABLE).
namespace masterdata::persons {

struct attachment_row {
    int radif = 0;
    QString path;    // the path the file had when it was stored
    QString attach;  // the user's description
};


class person_attachments_store {
public:
    person_attachments_store(master_context ctx, person_kind kind);

    // The person's attachments in number order, renumbered without gaps (one transaction).
    std::vector<attachment_row> list(const QString& code);
    // Stores the file at `path` as attachment `radif` (replacing one of that number); the
    // description is the grid's text. Refuses an empty path, a path that names nothing and a
    // folder. One transaction.
    std::optional<refusal> save(const QString& code, int radif, const QString& path,
                                           const QString& description);
    // Stores given bytes (for callers that already read the file).
    void save_bytes(const QString& code, int radif, const QString& path, const QString& description,
                    const QByteArray& data);
    // Deletes attachment `radif` and moves the later ones down by one (one transaction).
    void remove(const QString& code, int radif);
    // The stored bytes (nullopt when there is no row or it holds no data).
    std::optional<QByteArray> data(const QString& code, int radif);
    std::optional<attachment_row> row(const QString& code, int radif);

    // Writes the stored file into `folder` under a name of its own (a number and the extension
    // of `path_text`, the path its grid row shows); returns the full path, or nullopt when nothing
    // is stored. Throws refusal when the file cannot be written (nothing is left behind).
    std::optional<QString> copy_out(const QString& code, int radif, const QString& folder, const QString& path_text);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
    int kind_;
};

// The extension of the file written back to disk, taken from the row's path text: its last four
// characters when they begin with a dot, else its last five; only letters and digits after the
// dot are kept, so a typed name can never lead out of the folder it is written to.
QString attachment_extension(const QString& path_text);

// Whether a file of this extension would run a program when opened (executables, scripts,
// shortcuts and installers); such files are copied out but never opened.
bool is_executable_type(const QString& extension);

// A fresh file name in `folder` for an attachment: a random number and the extension, never
// an existing file.
QString attachment_file_in(const QString& folder, const QString& extension);

inline const QString attachment_saved = QStringLiteral(" ذخيره شد ");
inline const QString attachment_nothing_stored = QStringLiteral(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ");
inline const QString attachment_copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
inline const QString attachment_no_export_folder =
    QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ");
// A chosen file whose path is longer than the stored path column holds.
inline const QString attachment_path_too_long =
    QStringLiteral(" مسير فايل انتخاب شده بيش از 1000 حرف است . لطفا فايل را در مسير كوتاهتري قرار دهيد ");
inline const QString attachment_not_run = QStringLiteral(
    " اين فايل برنامه اجرايي است و براي حفظ امنيت اجرا نميگردد؛ ميتوانيد آن را روي كامپيوتر كپي نماييد ");

}  // namespace masterdata::persons
