// The pictures of the person screens: the two authorised signatures (written by the save of the
// person), the gallery tab (each picture stored at once by its own buttons) and the attached
// files of the supplementary tab.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/path_rules.h"
#include "library/picture_scan.h"
#include "masterdata/persons/person_rules.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"

namespace masterdata::persons {

namespace {

const QString save_as_new = QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ");
const QString save_over =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق بر روي تصوير قبلي و حذف تصوير قبلي كليد تاييد را بزنيد ");
const QString delete_picture = QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ");
// The question before printing a picture: with its blanks on the natural screen, without on the
// legal one.
QString print_question(bool natural) {
    return natural ? QStringLiteral("آيا شما مطمئن هستيد ؟ ") : QStringLiteral("آيا شما مطمئن هستيد ؟");
}

// The scan, choose, zoom and clear buttons of a picture area: their pictures beside their words.
void show_tool_pictures(QPushButton* scan, QPushButton* find, QPushButton* zoom, QPushButton* clear) {
    widgets::show_picture(scan, widgets::picture::scan);
    widgets::show_picture(find, widgets::picture::folder);
    widgets::show_picture(zoom, widgets::picture::zoom);
    widgets::show_picture(clear, widgets::picture::clear);
}

widgets::picture_panel* image_area(QWidget* parent, const char* name) {
    auto* area = new widgets::picture_panel(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setMinimumSize(240, 180);
    return area;
}

// Shows stored or chosen bytes, fitted to the area or at their own size (every picture is shown
// at its own size; only the fit buttons fit it); bytes that hold no picture leave the area empty.
void show_image(widgets::picture_panel* area, const QByteArray& bytes, bool fit) {
    area->set_fit(fit);
    if (bytes.isEmpty() || !area->set_bytes(bytes)) area->clear();
}

}  // namespace

QWidget* person_screen::build_signatures() {
    const auto read_image = [this]() -> QByteArray {
        const QString path = QFileDialog::getOpenFileName(window(), QString(), QString(), picture_file_filter());
        return widgets::picture_file_bytes(path).value_or(QByteArray());
    };
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    img_edit1_ = image_area(page, "ImgEdit1");
    img_edit2_ = image_area(page, "ImgEdit2");
    grid->addWidget(img_edit1_, 0, 0);
    grid->addWidget(img_edit2_, 0, 1);
    for (int slot = 1; slot <= 2; ++slot) {
        const char* suffix = slot == 1 ? "" : "1";
        const auto name = [suffix](const char* base) { return QByteArray(base) + suffix; };
        auto* row = new QHBoxLayout;
        QPushButton* scan = widgets::push_button(page, name("mscanner").constData(), QStringLiteral("اسكنر"));
        QPushButton* find = widgets::push_button(page, name("mfind").constData(), QStringLiteral("انتخاب"));
        QPushButton* zoom = widgets::push_button(page, name("mzoom").constData(), QStringLiteral("بزرگ نمايي"));
        QPushButton* clear = widgets::push_button(page, name("mclear").constData(), QStringLiteral("پاك كن"));
        // The print button carries its picture, no caption.
        QPushButton* print = widgets::push_button(page, name("mprint").constData(), QString());
        widgets::show_picture(print, widgets::picture::print);
        show_tool_pictures(scan, find, zoom, clear);
        for (QPushButton* b : {scan, find, zoom, clear, print}) row->addWidget(b);
        grid->addLayout(row, 1, slot - 1);
        widgets::picture_panel* area = slot == 1 ? img_edit1_ : img_edit2_;
        connect(print, &QPushButton::clicked, this, [this, area] { print_shown_picture(this, area, print_question(natural())); });
        // A scanned specimen is handed on as a chosen one is; a scan that emptied the area
        // empties the slot, so the save stores what the area shows.
        connect(scan, &QPushButton::clicked, this, [this, slot, area] {
            if (library::scan_into(this, area))
                set_signature(slot, area->stored_bytes());
            else if (!area->is_displayed() && !signatures_[slot - 1].isEmpty())
                set_signature(slot, {});
        });
        connect(find, &QPushButton::clicked, this, [this, slot, read_image] {
            const QByteArray image = read_image();
            if (!image.isEmpty()) set_signature(slot, image);
        });
        connect(zoom, &QPushButton::clicked, this, [area] { area->set_fit(true); });
        connect(clear, &QPushButton::clicked, this, [this, slot] { set_signature(slot, {}); });
    }
    grid->setRowStretch(0, 1);
    return page;
}

QWidget* person_screen::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    img_edit3_ = image_area(page, "ImgEdit3");
    picture_situation_ = new QLabel(page);
    picture_situation_->setObjectName(QStringLiteral("picture_situation"));
    picture_situation_->setAlignment(Qt::AlignCenter);
    // The counter stands above the gallery.
    v->addWidget(picture_situation_);
    v->addWidget(img_edit3_, 1);
    auto* row = new QHBoxLayout;
    QPushButton* scan = widgets::push_button(page, "mscanner2", QStringLiteral("اسكنر"));
    QPushButton* find = widgets::push_button(page, "mfind2", QStringLiteral("انتخاب"));
    QPushButton* zoom = widgets::push_button(page, "mzoom2", QStringLiteral("بزرگ نمايي"));
    QPushButton* clear = widgets::push_button(page, "mclear2", QStringLiteral("پاك كن"));
    QPushButton* save = widgets::push_button(page, "picture_save", QStringLiteral("ذخيره تصوير"));
    QPushButton* pre = widgets::push_button(page, "picture_pre", QStringLiteral("تصوير قبلي"));
    QPushButton* next = widgets::push_button(page, "picture_next", QStringLiteral("تصوير بعدي"));
    QPushButton* del = widgets::push_button(page, "picture_delete", QStringLiteral("حذف تصوير"));
    QPushButton* print = widgets::push_button(page, "mprint2", QString());
    widgets::show_picture(print, widgets::picture::print);
    show_tool_pictures(scan, find, zoom, clear);
    widgets::show_picture(save, widgets::picture::save);
    widgets::show_picture(pre, widgets::picture::previous);
    widgets::show_picture(next, widgets::picture::next);
    widgets::show_picture(del, widgets::picture::erase);
    for (QPushButton* b : {scan, find, zoom, clear, print, save, pre, next, del}) row->addWidget(b);
    connect(print, &QPushButton::clicked, this, [this] { print_shown_picture(this, img_edit3_, print_question(natural())); });
    v->addLayout(row);
    // A scanned page waits for picture_save as a chosen file does.
    connect(scan, &QPushButton::clicked, this, [this] {
        if (library::scan_into(this, img_edit3_))
            staged_picture_ = img_edit3_->stored_bytes();
        else if (!img_edit3_->is_displayed())
            staged_picture_.clear();
    });
    connect(find, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(window(), QString(), QString(), picture_file_filter());
        const std::optional<QByteArray> bytes = widgets::picture_file_bytes(path);
        if (!bytes) return;  // no picture file that can be taken in
        staged_picture_ = *bytes;
        show_image(img_edit3_, staged_picture_, false);
    });
    connect(zoom, &QPushButton::clicked, this, [this] { img_edit3_->set_fit(true); });
    connect(clear, &QPushButton::clicked, this, [this] {
        staged_picture_.clear();
        img_edit3_->clear();
    });
    connect(save, &QPushButton::clicked, this, [this] { picture_save(); });
    connect(pre, &QPushButton::clicked, this, [this] { picture_move(-1); });
    connect(next, &QPushButton::clicked, this, [this] { picture_move(1); });
    connect(del, &QPushButton::clicked, this, [this] { picture_delete(); });
    return page;
}

void person_screen::show_signatures() {
    show_image(img_edit1_, signatures_[0], false);
    show_image(img_edit2_, signatures_[1], false);
}

int person_screen::show_picture_counter() {
    picture_count_ = stored_code().isEmpty() ? 0 : pictures_.count(stored_code());
    picture_situation_->setText(QString::number(picture_number_) + QStringLiteral(" از ") +
                                QString::number(picture_count_));
    return picture_count_;
}

void person_screen::show_gallery_tab() {
    if (natural() && !stored_code().isEmpty() && picture_owner_code_ == stored_code()) return;
    load_gallery();
}

void person_screen::load_gallery() {
    picture_owner_code_.clear();
    staged_picture_.clear();
    img_edit3_->clear();
    picture_number_ = 0;
    picture_count_ = 0;
    picture_situation_->clear();
    // A gallery that cannot be read is passed over: the area stays empty.
    try {
        picture_count_ = stored_code().isEmpty() ? 0 : pictures_.count(stored_code());
        if (picture_count_ == 0) return;
        const std::optional<QByteArray> bytes = pictures_.picture(stored_code(), 1);
        if (bytes) picture_owner_code_ = stored_code();
        if (bytes && !bytes->isEmpty()) {
            picture_number_ = 1;
            picture_situation_->setText(QStringLiteral("1 از ") + QString::number(picture_count_));
            staged_picture_ = *bytes;
            show_image(img_edit3_, staged_picture_, false);
        }
    } catch (const std::exception&) {
        picture_count_ = 0;
    }
}

bool person_screen::gallery_open_to_change() const {
    return code_number(stored_code()) != 0 && !adding() && img_edit3_->is_displayed() && !staged_picture_.isEmpty();
}

void person_screen::show_gallery_picture(int number) {
    picture_situation_->setText(QString::number(number) + QStringLiteral(" از ") + QString::number(picture_count_));
    std::optional<QByteArray> bytes = pictures_.picture(stored_code(), number);
    if (!bytes && number > picture_number_) {
        // Pictures removed meanwhile: the highest one left is shown instead.
        const int highest = pictures_.highest_number(stored_code());
        if (highest <= 0) return;
        bytes = pictures_.picture(stored_code(), highest);
        number = highest;
    }
    // A row without a picture leaves the area as it was.
    if (!bytes || bytes->isEmpty()) return;
    staged_picture_ = *bytes;
    show_image(img_edit3_, staged_picture_, false);
    picture_number_ = number;
}

void person_screen::load_signatures() {
    // A person shown reads its specimens once; what was changed on screen is kept.
    if (adding() || stored_code().isEmpty() || signatures_of_ == stored_code()) return;
    // Specimens that cannot be read are passed over: the slots keep what they show.
    try {
        const QByteArray first = store_.signature(stored_code(), 1);
        const QByteArray second = store_.signature(stored_code(), 2);
        signatures_[0] = first;
        signatures_[1] = second;
    } catch (const std::exception&) {
        return;
    }
    signatures_of_ = stored_code();
    signatures_changed_ = false;
    show_signatures();
}

void person_screen::set_signature(int slot, const QByteArray& image) {
    if (slot < 1 || slot > 2) return;
    load_signatures();  // the other slot keeps its stored specimen
    // A specimen is kept as the suite stores pictures: an uncompressed 256-colour bitmap.
    const QByteArray bitmap = widgets::indexed_bitmap(image);
    signatures_[slot - 1] = bitmap.isEmpty() ? image : bitmap;
    signatures_changed_ = true;
    show_signatures();
}

void person_screen::picture_add(const QByteArray& image) {
    if (stored_code().isEmpty() || adding()) return;
    guarded(QStringLiteral("picture_save"), [this, &image] {
        picture_number_ = pictures_.add(stored_code(), image);
        staged_picture_ = image;
        show_image(img_edit3_, staged_picture_, false);
        show_picture_counter();
    });
}

void person_screen::picture_save() {
    if (!gallery_open_to_change()) return;
    guarded(QStringLiteral("picture_save"), [this] {
        // The gallery keeps its pictures as the suite stores pictures: uncompressed 256-colour bitmaps.
        const QByteArray bitmap = widgets::indexed_bitmap(staged_picture_);
        const QByteArray image = bitmap.isEmpty() ? staged_picture_ : bitmap;
        bool stored = true;
        if (prompts().yes_no(this, save_as_new)) {
            picture_number_ = pictures_.add(stored_code(), image);
        } else if (prompts().yes_no(this, save_over)) {
            // Over the picture shown; with none shown from the store it becomes picture 1 of a
            // gallery still empty (the store never stores over a picture the user did not see).
            picture_number_ = pictures_.store_over(stored_code(), picture_number_, image);
        } else {
            stored = false;
        }
        if (stored) {
            prompts().notice(this, text::saved);
            picture_owner_code_ = stored_code();
        }
        // Stored or not, the pictures are counted again; the picture shown stays.
        show_picture_counter();
    });
}

void person_screen::picture_delete() {
    if (!gallery_open_to_change()) return;
    guarded(QStringLiteral("picture_delete"), [this] {
        if (!prompts().yes_no(this, delete_picture)) return;
        pictures_.remove(stored_code(), picture_number_);
        picture_count_ = pictures_.count(stored_code());
        if (picture_number_ > picture_count_) --picture_number_;
        if (picture_count_ == 0) {
            picture_situation_->setText(QStringLiteral(" 0 , 0 "));
            staged_picture_.clear();
            img_edit3_->clear();
        } else {
            // The picture that now carries the deleted one's number is shown, or the new last one.
            --picture_number_;
            picture_move(1);
        }
        prompts().notice(this, text::deleted);
    });
}

void person_screen::picture_move(int step) {
    if (stored_code().isEmpty()) return;
    guarded(QStringLiteral("picture_move"), [this, step] {
        const int k = picture_number_ + step;
        if (k < 1 || k > picture_count_) return;
        show_gallery_picture(k);
    });
}

QWidget* person_screen::build_attachments() {
    auto* files = new QWidget;
    auto* v = new QVBoxLayout(files);
    attachments_grid_ = new widgets::data_grid(files);
    attachments_grid_->setObjectName(QStringLiteral("SSDBGrid10"));
    // Seven columns: the path and the description, and five button cells acting on their row.
    // The path cell's own button chooses the file in the system's open-file dialog.
    const auto button = [](const char* name, const QString& caption, int width) {
        return widgets::make_column(QString::fromLatin1(name), caption, width).read_only();
    };
    attachments_grid_->set_columns({button("seek", QStringLiteral("جستجو"), 60),
                                    layout::stored_column(QStringLiteral("path"), QStringLiteral("مسير"), 300,
                                                          QStringLiteral("data_public"), QStringLiteral("path"))
                                        .with_button(),
                                    layout::stored_column(QStringLiteral("desc"), QStringLiteral("توضيحات"), 200,
                                                          QStringLiteral("data_public"), QStringLiteral("attach")),
                                    button("save", QStringLiteral("ذخيره"), 60), button("delete", QStringLiteral("حذف"), 60),
                                    button("antaghal", QStringLiteral("كپي روي كامپيوتر"), 110),
                                    button("run", QStringLiteral("اجرا"), 60)});
    attachments_grid_->set_row_look([this](int, const QString& column, widgets::cell_look& look) {
        if (column != u"path" && column != u"desc") look.text = attachments_grid_->column(column).caption;
    });
    v->addWidget(attachments_grid_, 1);
    connect(attachments_grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        if (!at.isValid()) return;
        const QString column = attachments_grid_->column_name(at.column());
        if (column == u"path" || column == u"desc") return;
        attachments_grid_->set_current(at.row(), column);
        attachment_button(at.row(), column);
    });
    connect(attachments_grid_, &widgets::data_grid::cell_button_pressed, this, [this](int r, const QString& column) {
        if (column != u"path") return;
        // A cancelled dialog gives back the folder it started in: the remembered folder lands in
        // the cell, and with none remembered the cell stays as it was.
        const QString start = session().last_file_folder;
        const QString chosen = choose_file(this, session(), make_filter_entry({}, QStringLiteral("All files (*.*)")));
        put_attachment_path(r, chosen.isEmpty() ? start : chosen);
    });
    return files;
}

void person_screen::add_attachment_row(const QString& path, const QString& description) {
    attachments_grid_->add_row({QString(), path, description, QString(), QString(), QString(), QString()});
}

void person_screen::attachment_button(int row, const QString& column) {
    if (row < 0) return;
    if (column == u"seek") {
        // A natural person's file is sought in the program's own file-choice dialog, showing every
        // file; a legal person's seek cell does nothing.
        if (natural()) {
            // The cell takes what the dialog gives back: empty when it was closed without a choice.
            const QString chosen = find_file_path(this, find_file::kind::any_file, QStringLiteral("*.*"));
            if (chosen.isEmpty())
                attachments_grid_->set_text(row, QStringLiteral("path"), QString());
            else
                put_attachment_path(row, chosen);
        }
    } else if (column == u"save") {
        attachment_save();
    } else if (column == u"delete") {
        attachment_delete();
    } else if (column == u"antaghal") {
        const QString folder = choose_folder(this, session());
        if (!folder.isEmpty()) attachment_copy_out(folder);
    } else if (column == u"run") {
        attachment_open();
    }
}

void person_screen::put_attachment_path(int row, const QString& path) {
    if (row < 0 || path.isEmpty()) return;
    // The stored path holds what the cell takes when typed; a longer one is not put in part.
    const int limit = attachments_grid_->column(QStringLiteral("path")).max_length;
    if (limit > 0 && path.size() > limit) {
        prompts().message(this, attachment_path_too_long);
        return;
    }
    attachments_grid_->set_text(row, QStringLiteral("path"), path);
}

void person_screen::fill_attachments() {
    attachments_grid_->clear_rows();
    if (stored_code().isEmpty()) return;
    for (const attachment_row& a : attachments_.list(stored_code())) add_attachment_row(a.path, a.attach);
    while (attachments_grid_->row_count() < 20) add_attachment_row({}, {});
    attachments_grid_->set_current(0, QStringLiteral("path"));
}

void person_screen::attachment_save() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("save"), [this, r] {
        const auto refusal = attachments_.save(stored_code(), r, attachments_grid_->text(r, QStringLiteral("path")),
                                               attachments_grid_->text(r, QStringLiteral("desc")));
        if (refusal)
            prompts().message(this, refusal->message());
        else
            prompts().notice(this, attachment_saved);
        attachments_grid_->setFocus();
    });
}

void person_screen::attachment_delete() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("delete"), [this, r] {
        if (!prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه"))) return;
        attachments_.remove(stored_code(), r);
        attachments_grid_->clear_rows();
        for (const attachment_row& a : attachments_.list(stored_code())) add_attachment_row(a.path, a.attach);
        if (attachments_grid_->row_count() == 0)
            for (int i = 0; i < 10; ++i) add_attachment_row({}, {});
    });
}

void person_screen::attachment_copy_out(const QString& folder) {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("antaghal"), [this, r, folder] {
        try {
            const std::optional<QString> path =
                attachments_.copy_out(stored_code(), r, folder, attachments_grid_->text(r, QStringLiteral("path")));
            prompts().notice(this, path ? QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ") + *path
                                        : attachment_nothing_stored);
        } catch (const refusal& e) {
            prompts().notice(this, e.message());
        }
    });
}

void person_screen::attachment_open() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("run"), [this, r] {
        if (session().export_folder.isEmpty()) {
            prompts().notice(this, attachment_no_export_folder);
            return;
        }
        const QString row_path = attachments_grid_->text(r, QStringLiteral("path"));
        const bool stored = attachments_.data(stored_code(), r).has_value();
        // A row with neither a stored file nor a path opens nothing.
        if (!stored && row_path.trimmed().isEmpty()) return;
        const QString extension = attachment_extension(row_path);
        // A program or a script is never run from here; it can be copied out instead.
        if (is_executable_type(extension)) {
            prompts().message(this, attachment_not_run);
            return;
        }
        if (!stored) {
            // A row with a path alone names a file someone else may have put there: a program
            // under a document's name is not run either.
            const QString path = row_path.trimmed();
            const QFileInfo file(path);
            if (path.isEmpty() || !file.isFile()) return;
            if (file.isExecutable()) {
                prompts().message(this, attachment_not_run);
                return;
            }
            QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
            return;
        }
        // A private folder of this session; the copy is removed once the viewer had time to read it.
        auto* dir = new QTemporaryDir(QDir(session().export_folder).filePath(QStringLiteral("attach-XXXXXX")));
        if (!dir->isValid()) {
            delete dir;
            prompts().notice(this, attachment_copy_failed);
            return;
        }
        const std::optional<QString> file = attachments_.copy_out(stored_code(), r, dir->path(), row_path);
        if (file && QFileInfo(*file).isFile()) QDesktopServices::openUrl(QUrl::fromLocalFile(*file));
        QTimer::singleShot(5000, QCoreApplication::instance(), [dir] { delete dir; });
    });
}

}  // namespace masterdata::persons
