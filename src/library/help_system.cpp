#include "library/help_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/notices.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"

namespace {

db::connection* session_connection() {
    return current_session().conn;
}

// Typing into the title box is refused: every key press is dropped.
class drop_keys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape) return true;
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

QString help_system::exchange_file_path() {
    const QString folder = current_session().program_folder;
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(QStringLiteral("help_system.txt"));
}

help_system::help_system(QWidget* parent, db::connection* session, std::unique_ptr<db::connection> help)
    : QDialog(parent), help_(std::move(help)) {
    setObjectName(QStringLiteral("help_system"));
    setWindowTitle(QStringLiteral("راهنماي سيستم"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    name1_ = new QLineEdit(this);
    name1_->setObjectName(QStringLiteral("name1"));
    caption1_ = new QLineEdit(this);
    caption1_->setObjectName(QStringLiteral("caption1"));
    caption1_->installEventFilter(new drop_keys(caption1_));
    radif_ = new QLineEdit(this);
    radif_->setObjectName(QStringLiteral("radif"));
    radif_->setMaximumWidth(60);
    top->addWidget(caption1_, 3);
    top->addWidget(name1_, 2);
    top->addWidget(radif_);
    v->addLayout(top);
    help_list_ = new QComboBox(this);
    help_list_->setObjectName(QStringLiteral("help_list"));
    // A topic is loaded only when one is picked from the open list: an arrow key, a letter or the
    // wheel would replace the boxes (and drop a text being written) unasked.
    widgets::pick_only(help_list_);
    v->addWidget(help_list_);
    attach_ = new QPlainTextEdit(this);
    attach_->setObjectName(QStringLiteral("attach"));
    v->addWidget(attach_, 1);
    auto* buttons = new QHBoxLayout;
    command1_ = new QPushButton(QStringLiteral("save"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command3_ = new QPushButton(QStringLiteral("ذخيره بصورت text"), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command4_ = new QPushButton(QStringLiteral("خواندن اطلاعات"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    printer_ = new QPushButton(this);
    printer_->setObjectName(QStringLiteral("printer"));
    widgets::show_list_picture(printer_, {"main_icon", 11});
    for (QPushButton* b : {command1_, command2_, command3_, command4_, printer_}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(640, 480);
    place_centred(this, 4);

    // Authoring mode: topics can be written and exchanged with the text file.
    authoring_ = QFileInfo::exists(exchange_file_path());
    for (QWidget* w : std::initializer_list<QWidget*>{command1_, command2_, radif_}) w->setVisible(authoring_);
    attach_->setReadOnly(!authoring_);

    connect(command1_, &QPushButton::clicked, this, &help_system::save_topic);
    connect(command2_, &QPushButton::clicked, this, [this] { caption1_->setText(current_session().help_caption); });
    connect(command3_, &QPushButton::clicked, this, &help_system::export_topics);
    connect(command4_, &QPushButton::clicked, this, &help_system::import_topics);
    connect(printer_, &QPushButton::clicked, this, &help_system::print_topics);

    run_guarded(objectName(), [this, session] {
        db::connection* on = session ? session : session_connection();
        if (!help_ && on) help_ = open_help_database(*on);
        conn_ = help_.get();
        installed_ = conn_ && help_installed(*conn_);
        if (!installed_) {
            printer_->setEnabled(false);
            help_list_->setEnabled(false);
            show_message(QStringLiteral(" راهنماي سيستم نصب نشده است "));
            return;
        }
        const session_state& s = current_session();
        std::optional<help_topic> t = load_help_topic(*conn_, s.help_name);
        if (t) shown_key_ = t->name.trimmed();
        if (!t) {
            help_topic empty;
            empty.name = s.help_name;
            empty.caption = s.help_caption;
            show_topic_as_passed(empty);
        } else {
            show_topic(t);
        }
        fill_list();
    });
    connect(help_list_, &QComboBox::activated, this, &help_system::choose_topic);
}

void help_system::show_topic(const std::optional<help_topic>& t) {
    name1_->setText(t ? t->name.trimmed() : QString());
    caption1_->setText(t ? t->caption.trimmed() : QString());
    attach_->setPlainText(t ? t->attach.trimmed() : QString());
    radif_->setText(QString::number(t ? t->radif : 0));
}

void help_system::show_topic_as_passed(const help_topic& t) {
    name1_->setText(t.name);
    caption1_->setText(t.caption);
    attach_->clear();
    radif_->setText(QStringLiteral("0"));
}

void help_system::fill_list() {
    list_columns_ = {QStringLiteral("caption"), QStringLiteral("name")};
    list_rows_.clear();
    for (const help_topic& t : list_help_topics(*conn_)) list_rows_ << QStringList{t.caption, t.name};
    const QSignalBlocker block(help_list_);
    help_list_->clear();
    for (const QStringList& r : list_rows_) help_list_->addItem(r.value(0));
    // The list opens on the shown topic's own row, so its caption is the list's text; a screen
    // without a topic of its own leaves the list unchosen.
    int shown_row = -1;
    for (int i = 0; i < list_rows_.size() && !shown_key_.isEmpty(); ++i)
        if (list_rows_[i].value(1).trimmed() == shown_key_) {
            shown_row = i;
            break;
        }
    help_list_->setCurrentIndex(shown_row);
}

void help_system::choose_topic(int row) {
    if (row < 0 || row >= list_rows_.size() || !conn_) return;
    const int name_column = int(list_columns_.indexOf(
        list_columns_.contains(QStringLiteral("NAME")) ? QStringLiteral("NAME") : QStringLiteral("name")));
    const QString key = list_rows_[row].value(name_column).trimmed();
    run_guarded(objectName(), [&] {
        const std::optional<help_topic> t = load_help_topic(*conn_, key);
        show_topic(t);
    });
}

void help_system::save_topic() {
    if (!conn_) return;
    help_topic t;
    t.name = name1_->text();
    t.caption = caption1_->text();
    t.attach = attach_->toPlainText();
    t.radif = radif_->text().trimmed().toInt();
    if (run_guarded(objectName(), [&] { save_help_topic(*conn_, rights_guard::of(current_session()), t); })) show_message(QStringLiteral("ذخيره شد"));
}

void help_system::export_topics() {
    if (!ask_yesno(confirm_question_tail())) return;
    if (!write_help_exchange_file(exchange_file_path(), list_rows_)) {
        report_error({-1, objectName(), QStringLiteral("فايل HELP_SYSTEM.TXT قابل نوشتن نيست")});
        return;
    }
    show_message(QStringLiteral(" فايل ") + QStringLiteral("HELP_SYSTEM.TXT") + QStringLiteral(" ذخيره شد "));
}

void help_system::import_topics() {
    if (!QFileInfo::exists(exchange_file_path())) {
        show_msg(QStringLiteral(" فايل") + QStringLiteral(" HELP_SYSTEM.TXT ") + QStringLiteral(" وجود ندارد "));
        return;
    }
    const auto rows = read_help_exchange_file(exchange_file_path());
    if (!rows) {
        report_error({-1, objectName(), QStringLiteral("فايل HELP_SYSTEM.TXT قابل خواندن نيست")});
        return;
    }
    list_columns_ = help_exchange_columns();
    list_rows_ = *rows;
    const QSignalBlocker block(help_list_);
    help_list_->clear();
    for (const QStringList& r : list_rows_) help_list_->addItem(r.value(1));
    show_message(QStringLiteral(" انتقال ") + QStringLiteral(" انجام گرفت "));
}

void help_system::print_topics() {
    if (!installed_) return;
    help_system_detail d(name1_->text().trimmed(), conn_, this);
    show_form(&d);
}
