// The personal documents of the cartable: files each user keeps in the database, copied back onto
// the computer or opened through the desktop (never run).

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "library/find_file.h"
#include "library/path_rules.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "office/file_opening.h"
#include "office/messager.h"
#include "office/office_send.h"
#include "office/payam.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

// The captions and messages are Persian literals held as UTF-8 bytes, so they are decoded with
// fromUtf8; taken as Latin-1 they would come out garbled.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The checks of a row that is stored: a path naming a file, and a description.
void check_document_row(const QString& path, const QString& description) {
    // The path is looked at before the description. "SSDBGrid4" is the object name that
    // build_documents gives the grid. A description of spaces only counts as missing.
    check_message_path(path, QStringLiteral("SSDBGrid4"));
    if (description.trimmed().isEmpty())
        throw refusal(u(" لطفا توضيحات فايل را وارد نماييد .... "), QStringLiteral("SSDBGrid4"));
}

// The stored number of the document a row shows; none for a row not stored yet. Each row keeps
// its own, so the row buttons act on the document the row shows, whatever rows stand before it.
std::optional<int> stored_radif(const widgets::data_grid* g, int row) {
    // Empty text fails toInt and gives no number, while "0" is a real number: store_document gives
    // 0 to the first document of an empty store. Callers must test the optional itself, as a test
    // of its value would take document 0 for a row not stored.
    bool ok = false;
    const int radif = g->text(row, QStringLiteral("radif")).toInt(&ok);
    return ok ? std::optional<int>(radif) : std::nullopt;
}

}  // namespace

// Builds the page from top to bottom: the grid, the row buttons, the folder row and the list of
// the folder's files. The grid is kept in documents_ because the methods below work on it; the
// folder box and the file list stay local and reach their handlers through lambda captures.
void payam::build_documents(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    documents_ = new widgets::data_grid(page);
    documents_->setObjectName(QStringLiteral("SSDBGrid4"));
    // The column order is fixed by the add_row calls, which hand over path, description and number
    // in this order. The number column is what ties a grid row to its document in the database,
    // through stored_radif.
    documents_->set_columns({widgets::make_column("path", u("مسير"), 360),
                             widgets::make_column("desc", u("توضيحات"), 300),
                             widgets::make_column("radif", QStringLiteral("radif"), 100, false)});
    // Delete takes a row off the list without a question; only the row's own button deletes a
    // stored document.
    documents_->set_allow_delete(true);
    v->addWidget(documents_, 1);
    auto* row_buttons = new QHBoxLayout;
    auto button = [page](const char* name, const char* caption) {
        return widgets::push_button(page, name, u(caption));
    };
    QPushButton* choose = button("seek", "انتخاب فايل");
    // Two buttons carry this caption: this one stores the current row through store_document,
    // m_update2 at the far end stores the whole list through store_documents.
    QPushButton* save = button("save", "ذخيره");
    QPushButton* remove = button("delete", "حذف");
    QPushButton* copy = button("antaghal", "كپي روي كامپيوتر");
    QPushButton* run = button("run", "اجرا");
    QPushButton* describe = button("SSDBCommand1", "كپي توضيحات");
    QPushButton* store_all = button("m_update2", "ذخيره");
    for (QPushButton* b : {choose, save, remove, copy, run, describe}) row_buttons->addWidget(b);
    row_buttons->addStretch();
    row_buttons->addWidget(store_all);
    v->addLayout(row_buttons);
    auto* folder_row = new QHBoxLayout;
    QPushButton* find_folder = button("mfind_folder", "انتخاب");
    auto* folder = new QLineEdit(page);
    folder->setObjectName(QStringLiteral("FolderBrowser1"));
    folder->setReadOnly(true);
    auto* files = new QListWidget(page);
    files->setObjectName(QStringLiteral("File1"));
    files->setMaximumHeight(90);
    QPushButton* import = button("SSDBCommand3", "انتقال فايلهاي داخل فولدر به محتواي ضمائم ");
    folder_row->addWidget(find_folder);
    folder_row->addWidget(folder, 1);
    folder_row->addWidget(import);
    v->addLayout(folder_row);
    v->addWidget(files);

    connect(choose, &QPushButton::clicked, this, [this] {
        // Only the path cell changes. The number stays, so saving a stored row after a new pick
        // replaces the content under the same number. A cancelled dialog leaves the row as it was.
        const int r = documents_->current_row();
        if (r < 0) return;
        session_state& s = current_session();
        const QString file = choose_file(this, s, make_filter_entry({}, QStringLiteral("All files (*.*)")));
        if (file.isEmpty()) return;
        documents_->set_text(r, QStringLiteral("path"), QDir::toNativeSeparators(file));
    });
    connect(save, &QPushButton::clicked, this, [this] { store_document(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_document(); });
    connect(copy, &QPushButton::clicked, this, [this] {
        session_state& s = current_session();
        const QString target = choose_folder(this, s);
        if (target.isEmpty()) return;
        copy_document(target);
    });
    connect(run, &QPushButton::clicked, this, [this] { run_document(); });
    connect(describe, &QPushButton::clicked, this, [this] { copy_description(); });
    connect(store_all, &QPushButton::clicked, this, [this] { store_documents(); });
    connect(find_folder, &QPushButton::clicked, this, [this, folder, files] {
        session_state& s = current_session();
        const QString chosen = choose_folder(this, s);
        if (chosen.isEmpty()) return;
        // The box is filled and the old names are cleared before the folder is examined, so the
        // list never shows files of another folder than the one in the box.
        folder->setText(QDir::toNativeSeparators(chosen));
        files->clear();
        const QFileInfo where(chosen);
        if (!where.isDir() || !where.isReadable()) {
            active_prompts().notice(this, u(" اشکالي در انتخاب وجود دارد "));
            return;
        }
        files->addItems(QDir(chosen).entryList(QDir::Files, QDir::Name));
    });
    // The folder is handed over, not the names listed above it: add_folder_files reads the folder
    // again and so also takes files that arrived after it was picked.
    connect(import, &QPushButton::clicked, this, [this, folder] { add_folder_files(folder->text()); });
}

// Rebuilds the grid from the database. Rows and edits not stored yet are lost, so callers store or
// delete first and reload last.
void payam::load_documents(bool first) {
    documents_->set_redraw(false);
    documents_->clear_rows();
    for (const auto& d : store_.personal_documents(first))
        documents_->add_row({d.path, d.description, QString::number(d.radif)});
    // A blank row closes the list for the next new document. It has no number, so stored_radif
    // reports it as not stored, and it ensures that row 0 exists for set_current below even when
    // the user has no documents.
    documents_->add_row({QString(), QString(), QString()});
    documents_->set_redraw(true);
    documents_->set_current(0, QStringLiteral("path"));
}

// Stores the current row: it checks the cells, reads the file from disk, settles the number and
// then writes. The content is read at each save, so saving a changed description also stores the
// file as it now is on disk.
void payam::store_document() {
    const int k = documents_->current_row();
    if (k < 0) return;
    guarded(this, QStringLiteral("save"), [this, k] {
        const QString path = documents_->text(k, QStringLiteral("path")).trimmed();
        if (path.isEmpty()) throw refusal(u(" مسير مشخص نشده است .... "), QStringLiteral("SSDBGrid4"));
        const QString description = documents_->text(k, QStringLiteral("desc"));
        check_document_row(path, description);
        const attached_file f = read_attachment(path, description);
        // A stored row replaces its document; a new one is numbered after the last stored.
        std::optional<int> radif = stored_radif(documents_, k);
        if (!radif) {
            // The number is one above the highest stored, not the count, since deletions leave
            // gaps: with 0, 1 and 4 stored the new document gets 5, where the count would give 3.
            // With nothing stored the loop does not run and 0 stays.
            radif = 0;
            for (const auto& d : store_.personal_documents()) radif = std::max(*radif, d.radif + 1);
        }
        store_.store_personal(*radif, path, description, f.data);
        // The number goes back into the row at once; without it a second save would find none and
        // store the same file again as another document.
        documents_->set_text(k, QStringLiteral("radif"), QString::number(*radif));
        // As many documents as rows means the blank row was used up. With two stored and one blank
        // row, storing the blank one makes 3 and 3, so a fourth row is added; saving an old row
        // again gives 2 and 3 and adds nothing.
        if (int(store_.personal_documents().size()) == documents_->row_count())
            documents_->add_row({QString(), QString(), QString()});
        active_prompts().notice(this, u(" ذخيره شد "));
    });
}

void payam::delete_document() {
    const int k = documents_->current_row();
    if (k < 0) return;
    guarded(this, QStringLiteral("delete"), [this, k] {
        // A "no" leaves before the reload, so edits not stored yet stay in the grid; after a "yes"
        // they are dropped with the reload.
        if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ..... ادامه"))) return;
        // A row not stored yet deletes nothing; the list is read again either way.
        if (const std::optional<int> radif = stored_radif(documents_, k)) store_.delete_personal(*radif);
        load_documents();
    });
}

// Writes the content kept in the database, so the original file need not exist any more. The path
// cell only supplies the name of the copy.
void payam::copy_document(const QString& folder) {
    const int k = documents_->current_row();
    if (k < 0) return;
    guarded(this, QStringLiteral("antaghal"), [this, k, folder] {
        const std::optional<int> radif = stored_radif(documents_, k);
        // A row without a number and a number without content both end as no data and get the same
        // notice.
        const std::optional<QByteArray> data = radif ? store_.personal_data(*radif) : std::nullopt;
        if (!data) {
            active_prompts().notice(this, u(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است "));
            return;
        }
        // The copy takes the stored file's own name and never replaces a file already there.
        const QString target = free_copy_name(folder, documents_->text(k, QStringLiteral("path")));
        // NewOnly makes the open fail if the file exists, so a file that appears under this name
        // after free_copy_name chose it is not overwritten.
        QFile f(target);
        if (!f.open(QIODevice::NewOnly) || f.write(*data) != data->size()) {
            active_prompts().notice(this, u(" اشکالي در انتخاب محل کپي وجود دارد "));
            return;
        }
        active_prompts().notice(this, u(" ذخيره بر روي كامپيوتر انجام گرديد به نام ") + QDir::toNativeSeparators(target));
    });
}

// The stored content comes first, even if the file on disk has changed since; the path on disk is
// used only when nothing is stored. A row with neither does nothing.
void payam::run_document() {
    const int k = documents_->current_row();
    if (k < 0) return;
    guarded(this, QStringLiteral("run"), [this, k] {
        const QString path = documents_->text(k, QStringLiteral("path")).trimmed();
        const std::optional<int> radif = stored_radif(documents_, k);
        if (const std::optional<QByteArray> data = radif ? store_.personal_data(*radif) : std::nullopt) {
            open_stored_file(this, *data, path);
        } else if (!path.isEmpty()) {
            // The file on disk opens through the desktop; the path is never a command line.
            open_file(this, path);
        }
    });
}

// Only adds rows to the grid; nothing reaches the database until they are saved. The rows have no
// description, which check_document_row demands, so copy_description can fill them all before
// store_documents.
void payam::add_folder_files(const QString& folder) {
    if (folder.trimmed().isEmpty()) return;
    guarded(this, QStringLiteral("SSDBCommand3"), [this, folder] {
        const QDir dir(folder.trimmed());
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        if (!active_prompts().yes_no(this, u("تغداد ") + QString::number(names.size()) + u(" مورد به ليست اضافه ميگردد ") +
                                               QStringLiteral("\r\r") + u(" آيا شما مطمئن هستيد ..... ادامه ")))
            return;
        // For an empty folder the question quotes 0, and even after a "yes" the current cell stays
        // where it is.
        if (names.isEmpty()) return;
        for (const QString& n : names)
            documents_->add_row({QDir::toNativeSeparators(dir.filePath(n)), QString(), QString()});
        documents_->set_current(0, QStringLiteral("path"));
    });
}

void payam::copy_description() {
    guarded(this, QStringLiteral("SSDBCommand1"), [this] {
        if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        const int r = documents_->current_row();
        if (documents_->row_count() == 0 || r < 0) return;
        // The text is taken before the loop because the loop also writes to its own source row.
        // The blank row gets the description too, but store_documents still skips it for its empty
        // path.
        const QString text = documents_->text(r, QStringLiteral("desc")).trimmed();
        for (int i = 0; i < documents_->row_count(); ++i) documents_->set_text(i, QStringLiteral("desc"), text);
        documents_->set_current(0, QStringLiteral("path"));
    });
}

void payam::store_documents() {
    guarded(this, QStringLiteral("m_update2"), [this] {
        if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ؟ "))) return;
        // Every row is checked and read before anything is written; the list is then replaced
        // in one transaction, numbered without gaps for the rows left empty, and read again.
        std::vector<std::pair<office_store::personal_document, QByteArray>> rows;
        for (int k = 0; k < documents_->row_count(); ++k) {
            const QString path = documents_->text(k, QStringLiteral("path")).trimmed();
            if (path.isEmpty()) continue;
            const QString description = documents_->text(k, QStringLiteral("desc"));
            check_document_row(path, description);
            // The size is read before the row is added, so numbers run from 0: paths A, empty, B
            // give A number 0 and B number 1. The numbers the rows showed before are not kept.
            rows.push_back({{int(rows.size()), path, description}, read_attachment(path, description).data});
        }
        store_.replace_personal(rows);
        // The reload brings the new numbers into the grid; the old ones would point the row
        // buttons at other documents.
        load_documents(true);
        active_prompts().notice(this, u(" ذخيره شد "));
    });
}

}  // namespace office
