#include "shell/report/printer_driver.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "library/key_filter_rules.h"
#include "library/report_setup_rules.h"
#include "library/session_state.h"
#include "library/screen_guard.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/key_filter.h"
#include "shell/report/layout_file_rules.h"
#include "shell/report/printer_driver_rules.h"
#include "shell/report/printer_driver_store.h"

printer_driver::printer_driver(db::connection& c, session_state& session, const QString& active_window_name,
                               report_prompts prompts, QWidget* parent)
    : QWidget(parent), conn_(c), session_(session), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("printer_driver"));
    setWindowTitle(QStringLiteral("تنظيم فرم چاپي"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    label8_ = static_cast<QLabel*>(named(new QLabel(QStringLiteral("فرم چاپي فعال"), this), "Label8"));
    form_name_ = static_cast<QLabel*>(named(new QLabel(this), "form_name"));
    label9_ = static_cast<QLabel*>(named(new QLabel(this), "Label9"));
    label9_->setWordWrap(true);
    label9_->setStyleSheet(QStringLiteral("background: rgb(199, 223, 165)"));
    label8_->setStyleSheet(QStringLiteral("background: rgb(255, 192, 192)"));
    form_name_->setStyleSheet(QStringLiteral("background: rgb(255, 192, 192)"));

    auto* shape = new QGroupBox(QStringLiteral(" شكل صفحه "), this);
    portrait_ = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("عمودي"), shape), "ssOption1"));
    landscape_ = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("افقي"), shape), "ssOption2"));
    panel_ = static_cast<QLabel*>(named(new QLabel(shape), "SSPanel1"));
    panel_->setFixedSize(48, 48);
    panel_->setFrameShape(QFrame::Box);
    auto* shape_box = new QHBoxLayout(shape);
    shape_box->addWidget(portrait_);
    shape_box->addWidget(landscape_);
    shape_box->addWidget(panel_);

    auto number_box = [&](const char* name) {
        auto* e = static_cast<QLineEdit*>(named(new QLineEdit(this), name));
        // keypress_number_chars: digits, comma and full stop (a minus is kept out as typed input).
        widgets::filter_keys(e, [](QChar c) { return number_key_allowed(c.unicode()); });
        return e;
    };
    auto* paper_group = new QGroupBox(QStringLiteral(" نوع كاغذ "), this);
    paper_ = static_cast<QComboBox*>(named(new QComboBox(paper_group), "list_paper_size"));
    paper_->setEditable(false);
    // A typed letter, an arrow or a wheel turn would choose a paper unseen for the next close.
    widgets::pick_only(paper_);
    // Two columns, the description and the paper code; the box shows the description and carries
    // the code.
    auto* papers = new QStandardItemModel(0, 2, paper_);
    for (const QString& entry : printer_driver_rules::paper_entries()) {
        auto* description = new QStandardItem(entry.section(QLatin1Char('\t'), 0, 0));
        const int code = printer_driver_rules::paper_code_of(entry);
        description->setData(code, Qt::UserRole);
        papers->appendRow({description, new QStandardItem(QString::number(code))});
    }
    auto* paper_view = new QTreeView(paper_);
    paper_view->setHeaderHidden(true);
    paper_view->setRootIsDecorated(false);
    paper_view->setItemsExpandable(false);
    paper_->setModel(papers);
    paper_->setView(paper_view);
    paper_view->resizeColumnToContents(0);
    paper_view->setMinimumWidth(paper_view->columnWidth(0) + 60);
    height_ = number_box("m_height");
    width_ = number_box("m_width");
    auto* paper_box = new QGridLayout(paper_group);
    paper_box->addWidget(paper_, 0, 0, 1, 2);
    paper_box->addWidget(new QLabel(QStringLiteral("طول كاغذ"), paper_group), 1, 0);
    paper_box->addWidget(height_, 1, 1);
    paper_box->addWidget(new QLabel(QStringLiteral("عرض كاغذ"), paper_group), 2, 0);
    paper_box->addWidget(width_, 2, 1);

    auto* margins = new QGroupBox(QStringLiteral(" تنظيمات اضلاع "), this);
    top_ = number_box("m_top_margin");
    bottom_ = number_box("m_bottom_margin");
    right_ = number_box("m_right_margin");
    left_ = number_box("m_left_margin");
    auto* margin_box = new QGridLayout(margins);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"فاصله از بالا", top_}, {"فاصله از پايين", bottom_}, {"فاصله از راست", right_}, {"فاصله از چپ", left_}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        margin_box->addWidget(new QLabel(QString::fromUtf8(caption), margins), r, 0);
        margin_box->addWidget(box, r++, 1);
    }

    hide_date_time_ = static_cast<QCheckBox*>(
        named(new QCheckBox(QStringLiteral("حذف تاريخ و زمان سيستمي از گزارشات چاپي"), this), "m_print_date_time"));
    delete_file_ = static_cast<QPushButton*>(
        named(new QPushButton(QStringLiteral("حذف الگوي گزارش فرم چاپي فعال"), this), "SSDBCommand1"));
    ok_ = widgets::list_button(this, "ok", {"ok", 1}, QString());
    cancel_ = widgets::list_button(this, "anseraf", {"ok", 2}, QString());

    auto* top_row = new QVBoxLayout;  // the layout's name under its caption
    top_row->addWidget(label8_);
    top_row->addWidget(form_name_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_file_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top_row);
    box->addWidget(label9_);
    box->addWidget(shape);
    box->addWidget(paper_group);
    box->addWidget(margins);
    box->addWidget(hide_date_time_);
    box->addLayout(buttons);

    connect(portrait_, &QRadioButton::toggled, this, [this] { show_orientation(); });
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(delete_file_, &QPushButton::clicked, this, [this] { delete_layout(); });

    form_name_->setText(printer_driver_rules::is_layout_window(active_window_name) ? active_window_name : QString());
    load();
}

void printer_driver::load() {
    // A database error goes to the standard handler; a failed clean-up does not keep the screen
    // from opening.
    guarded(this, QStringLiteral("load"), [this] { printer_driver_store::delete_out_of_range_rows(conn_); });
    guarded(this, QStringLiteral("load"), [this] {
        const QString name = form_name_->text().trimmed();
        std::optional<print_settings> row;
        if (name.isEmpty()) {
            label9_->setText(printer_driver_rules::general_row_message());
            row = printer_driver_store::read_row(conn_, session_.company, QStringLiteral("main"));
        } else {
            row = printer_driver_store::read_row(conn_, session_.company, name);
            if (row) {
                label9_->setText(printer_driver_rules::layout_row_message());
            } else {
                label9_->setText(printer_driver_rules::layout_without_row_message());
                row = printer_driver_store::read_row(conn_, session_.company, QStringLiteral("main"));
            }
        }
        if (row) apply_print_settings(session_, *row);  // none: the fields keep their last values
    });
    show_fields();
}

void printer_driver::show_fields() {
    hide_date_time_->setChecked(session_.print_hide_date_time != 0);
    (session_.print_no_form == 1 ? portrait_ : landscape_)->setChecked(true);
    show_orientation();
    paper_->setCurrentIndex(paper_->findData(session_.print_no_paper));  // none matches: nothing shown
    top_->setText(QString::number(session_.print_topmargin));
    bottom_->setText(QString::number(session_.print_bottommargin));
    right_->setText(QString::number(session_.print_rightmargin));
    left_->setText(QString::number(session_.print_leftmargin));
    height_->setText(QString::number(session_.print_height));
    width_->setText(QString::number(session_.print_width));
}

void printer_driver::show_orientation() {
    panel_->setText(portrait_->isChecked() ? QStringLiteral("▯") : QStringLiteral("▭"));
}

bool printer_driver::copy_to_session(bool raise_negative) {
    const std::pair<QLineEdit*, int*> boxes[] = {
        {top_, &session_.print_topmargin},   {bottom_, &session_.print_bottommargin},
        {left_, &session_.print_leftmargin}, {right_, &session_.print_rightmargin},
        {height_, &session_.print_height},   {width_, &session_.print_width}};
    std::vector<int> values;
    for (const auto& [box, field] : boxes) {
        std::optional<int> v = printer_driver_rules::box_value(box->text(), raise_negative);
        if (!v) {
            box->setFocus();
            return false;
        }
        values.push_back(*v);
    }
    for (size_t i = 0; i < values.size(); ++i) *boxes[i].second = values[i];
    session_.print_hide_date_time = hide_date_time_->isChecked() ? 1 : 0;
    session_.print_no_form = portrait_->isChecked() ? 1 : 2;
    if (paper_->currentIndex() >= 0) session_.print_no_paper = paper_->currentData().toInt();
    return true;
}

bool printer_driver::save() {
    if (!copy_to_session(true)) {
        prompts_.error(printer_driver_rules::out_of_range_message());
        return false;
    }
    const QString name = form_name_->text().trimmed();
    const bool general = name.isEmpty();
    if (!prompts_.ask(printer_driver_rules::save_question(general))) return false;
    // A database error is rolled back and goes to the standard handler; the screen stays open.
    return guarded(this, QStringLiteral("ok"), [&] {
        print_settings p;
        p.no_form = session_.print_no_form;
        p.no_paper = session_.print_no_paper;
        p.top_margin = session_.print_topmargin;
        p.bottom_margin = session_.print_bottommargin;
        p.left_margin = session_.print_leftmargin;
        p.right_margin = session_.print_rightmargin;
        p.height = session_.print_height;
        p.width = session_.print_width;
        p.hide_date_time = session_.print_hide_date_time;
        printer_driver_store::save_row(conn_, session_.company, general ? QStringLiteral("main") : name, p);
        copied_on_close_ = true;
        close();
    });
}

void printer_driver::cancel() {
    close();
}

void printer_driver::delete_layout() {
    const QString name = form_name_->text().trimmed();
    if (name.isEmpty()) return;
    if (layout_file_rules::delete_layout_file(session_.layout_print_folder, name))
        prompts_.notice(layout_file_rules::deleted_notice());
}

void printer_driver::closeEvent(QCloseEvent* e) {
    if (!copied_on_close_) copy_to_session(false);  // closing keeps what the screen shows, unsaved
    copied_on_close_ = false;
    QWidget::closeEvent(e);
}

void printer_driver::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
