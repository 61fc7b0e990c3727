#include "library/find_file.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "library/notices.h"
#include "library/path_rules.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/picture_panel.h"

QString picture_file_filter() {
    return QStringLiteral("تصاوير (*.bmp *.png *.jpg *.jpeg *.jpe *.tif *.tiff *.gif)");
}

void print_shown_picture(QWidget* screen, const widgets::picture_panel* view) {
    print_shown_picture(screen, view, QStringLiteral("آيا شما مطمئن هستيد ؟ "));
}

void print_shown_picture(QWidget* screen, const widgets::picture_panel* view, const QString& question,
                         bool cancel_fails) {
    if (!view || !view->is_displayed()) return;
    if (!active_prompts().yes_no(screen, question)) return;
    const QString failed = QStringLiteral(" امکان پرينت تصوير وجود ندارد ");
    QPrinter printer;
    QPrintDialog dialog(&printer, screen);
    if (dialog.exec() != QDialog::Accepted) {
        if (cancel_fails) active_prompts().notice(screen, failed);
        return;
    }
    if (!view->print(&printer)) active_prompts().notice(screen, failed);
}

namespace {

const QString parent_entry = QStringLiteral("..");

// The drives of this machine: the roots of its mounted volumes.
QStringList drive_roots() {
    QStringList roots;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady()) roots << s.rootPath();
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    if (roots.isEmpty()) roots << QDir::rootPath();
    return roots;
}

// The drive (volume root) a folder lies on.
QString drive_of(const QString& folder) {
    const QString root = QStorageInfo(folder).rootPath();
    return root.isEmpty() ? QDir::rootPath() : root;
}

QComboBox* make_drive_list(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("Drive1"));
    c->addItems(drive_roots());
    return c;
}

QListWidget* make_folder_list(QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QStringLiteral("Dir1"));
    return l;
}

// The folder list: the parent entry and the subfolders of `folder`.
void list_folders(QListWidget* list, const QString& folder) {
    list->clear();
    QDir d(folder);
    if (!d.isRoot()) list->addItem(parent_entry);
    list->addItems(d.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

QString child_folder(const QString& folder, const QString& entry) {
    return entry == parent_entry ? QFileInfo(folder).absolutePath() : QDir(folder).absoluteFilePath(entry);
}

// The OK and cancel buttons side by side at the bottom of the dialog's column.
void add_buttons(QDialog* d, QVBoxLayout* column, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(widgets::picture_of(widgets::picture::confirm), QString(), d);
    ok->setObjectName(QStringLiteral("ok"));
    cancel = new QPushButton(widgets::picture_of(widgets::picture::cancel), QString(), d);
    cancel->setObjectName(QStringLiteral("ansaraf"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

const QString drive_not_ready = QStringLiteral(" درايو قابل دسترس نيست ");

// Where a file or folder dialog opens: the folder remembered from the last one when it still
// exists, else the root of the drive it was on, else the home folder.
QString start_folder(const session_state& s) {
    if (!s.find_file_folder.isEmpty() && QFileInfo(s.find_file_folder).isDir()) return s.find_file_folder;
    if (!s.find_file_drive.isEmpty() && QFileInfo(s.find_file_drive).isDir()) return s.find_file_drive;
    return QDir::homePath();
}

}  // namespace

QStringList find_file::patterns_of(kind k) {
    switch (k) {
        case kind::any_file:
            return {QStringLiteral("*.AWD"), QStringLiteral("*.BMP"), QStringLiteral("*.DCX"),
                    QStringLiteral("*.JPG"), QStringLiteral("*.PCX"), QStringLiteral("*.TIFF"),
                    QStringLiteral("*.XIF"), QStringLiteral("*.GIF"), QStringLiteral("*.WIFF")};
        case kind::text:
            return {QStringLiteral("*.TXT"), QStringLiteral("*.XLS"), QStringLiteral("*.XLSX")};
        case kind::xml:
            return {QStringLiteral("*.XML")};
    }
    return {};
}

QString find_file::default_pattern(kind k) {
    switch (k) {
        case kind::any_file:
            return QStringLiteral("*.BMP");
        case kind::text:
            return QStringLiteral("*.TXT");
        case kind::xml:
            return QStringLiteral("*.XML");
    }
    return {};
}

find_file::find_file(kind k, QWidget* parent) : QDialog(parent), kind_(k) {
    setObjectName(k == kind::any_file ? QStringLiteral("find_file")
                  : k == kind::text   ? QStringLiteral("find_file_txt")
                                      : QStringLiteral("find_file_xml"));
    setWindowTitle(QStringLiteral("انتخاب فايل"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    drive1_ = make_drive_list(this);
    v->addWidget(drive1_);
    auto* lists = new QHBoxLayout;
    dir1_ = make_folder_list(this);
    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    lists->addWidget(dir1_);
    lists->addWidget(file1_);
    v->addLayout(lists, 1);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    v->addWidget(combo1_);
    add_buttons(this, v, ok_, ansaraf_);
    resize(560, 420);
    current_session().dialog_result = 0;
    place_centred(this, 3);

    // What the last file-choice dialog showed.
    const session_state& s = current_session();
    set_folder(start_folder(s));
    combo1_->addItems(patterns_of(k));
    QString pattern = s.find_file_pattern.isEmpty() ? default_pattern(k) : s.find_file_pattern;
    if (k == kind::xml) pattern = QStringLiteral("*.XML");
    set_pattern(pattern);

    connect(drive1_, &QComboBox::activated, this, &find_file::drive_changed);
    connect(dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { set_folder(child_folder(folder_, item->text())); });
    connect(combo1_, &QComboBox::currentTextChanged, this, [this](const QString& t) { set_pattern(t); });
    connect(combo1_->lineEdit(), &QLineEdit::editingFinished, this, [this] { set_pattern(combo1_->currentText()); });
    connect(ok_, &QPushButton::clicked, this, &find_file::choose);
    connect(ansaraf_, &QPushButton::clicked, this, &QDialog::reject);
    if (k == kind::any_file) connect(file1_, &QListWidget::itemDoubleClicked, this, &find_file::choose);
}

bool find_file::set_folder(const QString& path) {
    QFileInfo info(path);
    if (!info.isDir() || !info.isReadable()) return false;
    folder_ = info.absoluteFilePath();
    drive_ = drive_of(folder_);
    const int i = drive1_->findText(drive_);
    if (i >= 0) drive1_->setCurrentIndex(i);
    fill_folders();
    fill_files();
    return true;
}

QString find_file::pattern() const {
    return combo1_->currentText();
}

void find_file::set_pattern(const QString& pattern) {
    if (combo1_->currentText() != pattern) {
        const QSignalBlocker block(combo1_);
        combo1_->setCurrentText(pattern);
    }
    fill_files();
}

bool find_file::select_file(const QString& name) {
    const auto found = file1_->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty()) return false;
    file1_->setCurrentItem(found.first());
    return true;
}

QStringList find_file::listed_files() const {
    QStringList out;
    for (int i = 0; i < file1_->count(); ++i) out << file1_->item(i)->text();
    return out;
}

void find_file::fill_folders() {
    list_folders(dir1_, folder_);
}

void find_file::fill_files() {
    file1_->clear();
    if (folder_.isEmpty()) return;
    QDir d(folder_);
    // Patterns match without regard to case, as "*.BMP" finds photo.bmp; "*.*" is every file, one
    // without an extension too.
    QStringList patterns = combo1_->currentText().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns)
        if (p.trimmed() == QLatin1String("*.*")) p = QStringLiteral("*");
    d.setNameFilters(patterns);
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    file1_->addItems(d.entryList());
}

void find_file::drive_changed(int index) {
    const QString root = drive1_->itemText(index);
    if (!set_folder(root)) {
        show_message(drive_not_ready);
        const int back = drive1_->findText(drive_);
        if (back >= 0) drive1_->setCurrentIndex(back);
    }
}

void find_file::choose() {
    // Only a file the user picked counts: a list that takes the keyboard makes its first entry
    // current without selecting it.
    const QList<QListWidgetItem*> picked = file1_->selectedItems();
    QListWidgetItem* item = picked.isEmpty() ? nullptr : picked.first();
    const QString name = item ? item->text().trimmed() : QString();
    current_session().chosen_file_path = name.isEmpty() ? QString() : add_trailing_backslash(folder_) + item->text();
    done(QDialog::Accepted);
}

void find_file::done(int result) {
    session_state& s = current_session();
    if (result != QDialog::Accepted) s.chosen_file_path.clear();
    s.find_file_drive = drive_;
    s.find_file_folder = folder_;
    s.find_file_pattern = combo1_->currentText();
    QDialog::done(result);
}

find_dir::find_dir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("find_dir"));
    setWindowTitle(QStringLiteral("انتخاب مسير"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    drive1_ = make_drive_list(this);
    v->addWidget(drive1_);
    dir1_ = make_folder_list(this);
    v->addWidget(dir1_, 1);
    add_buttons(this, v, ok_, ansaraf_);
    resize(420, 380);
    current_session().dialog_result = 0;
    place_centred(this, 3);

    const session_state& s = current_session();
    // A remembered folder that no longer exists is ignored.
    if (!set_folder(start_folder(s))) set_folder(QDir::homePath());

    connect(drive1_, &QComboBox::activated, this, [this](int index) {
        const QString before = folder_;
        if (!set_folder(drive1_->itemText(index))) {
            show_message(drive_not_ready);
            set_folder(before);
        }
    });
    connect(dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { set_folder(child_folder(folder_, item->text())); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        current_session().find_file_folder = folder_;
        accept();
    });
    connect(ansaraf_, &QPushButton::clicked, this, &QDialog::reject);
}

bool find_dir::set_folder(const QString& path) {
    QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable()) return false;
    folder_ = info.absoluteFilePath();
    const int i = drive1_->findText(drive_of(folder_));
    if (i >= 0) drive1_->setCurrentIndex(i);
    fill_folders();
    return true;
}

void find_dir::fill_folders() {
    list_folders(dir1_, folder_);
}

QString find_file_path(QWidget* owner, find_file::kind k, const QString& pattern) {
    session_state& s = current_session();
    const QString remembered = s.find_file_pattern;
    if (!pattern.isEmpty()) s.find_file_pattern = pattern;
    s.chosen_file_path.clear();
    auto* picker = new find_file(k, owner);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    show_form(picker);
    if (!pattern.isEmpty()) s.find_file_pattern = remembered;
    return s.chosen_file_path;
}

QString file_dialog(QWidget* owner, const QString& title, const QString& initial_path, const QString& filter,
                    int filter_index, const QString& default_extension) {
    QString folder = folder_of_path(initial_path);
    if (folder.isEmpty()) folder = QDir::currentPath();
    const QStringList filters = filter_entries_to_name_filters(filter);
    QFileDialog d(owner, title, folder);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setNameFilters(filters);
    if (filter_index >= 1 && filter_index <= filters.size()) d.selectNameFilter(filters.at(filter_index - 1));
    if (!default_extension.isEmpty())
        d.setDefaultSuffix(default_extension.startsWith(QLatin1Char('.')) ? default_extension.mid(1)
                                                                          : default_extension);
    const QString name = file_name_of_path(initial_path);
    if (!name.isEmpty()) d.selectFile(name);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return fix_yeh_in_path(d.selectedFiles().first());
}

QString browse_folder(QWidget* owner, const QString& initial_folder, const QString& title) {
    const QString chosen = QFileDialog::getExistingDirectory(owner, title, initial_folder);
    return chosen.isEmpty() ? QString() : fix_yeh_in_path(chosen);
}

QString choose_file(QWidget* owner, session_state& s, const QString& filter, const QString& title) {
    const QString path = file_dialog(owner, title.isEmpty() ? QStringLiteral("لطفا يک فايل انتخاب کنيد") : title,
                                     s.last_file_folder, filter, 1, QStringLiteral(".txt"));
    if (!path.isEmpty()) s.last_file_folder = folder_of_path(path);
    return path;
}

QString choose_folder(QWidget* owner, session_state& s) {
    const QString chosen = browse_folder(owner, s.last_browse_folder);
    if (!chosen.isEmpty()) s.last_browse_folder = chosen;
    return chosen;
}
