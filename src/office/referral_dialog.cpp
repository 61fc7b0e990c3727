#include "office/referral_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "office/office_kinds.h"
#include "office/office_send.h"
#include "office/referral_grid.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/jalali_date_edit.h"
#include "office/subject_box.h"

namespace office {

referral_dialog::referral_dialog(mode m, QWidget* parent) : QDialog(parent), mode_(m) {
    const bool report = m == mode::report;
    // What the opener handed over is taken once: a later opening starts afresh.
    document_ = cartable_link::pending_document();
    cartable_link::pending_document() = {};
    report_ = cartable_link::pending_report();
    cartable_link::pending_report() = {};

    setObjectName(report ? QStringLiteral("dabir_auto_car_report") : QStringLiteral("dabir_auto_sanad"));
    setWindowTitle(report ? QStringLiteral(" ارسال گزارش به اتوماسيون & اتوماسيون اداري")
                          : QStringLiteral(" ارسال سند به اتوماسيون & اتوماسيون اداري"));
    setLayoutDirection(Qt::RightToLeft);
    // Centred both ways once enlarged.
    set_placement(this, {2, true});
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, report ? QStringLiteral("ارسال گزارش") : QStringLiteral("ارسال سند"));
    outer->addWidget(tabs);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(QStringLiteral("mdate"));
    date_->setReadOnly(true);  // takes no typed characters: the referral is dated today
    date_->set_date_text(current_session().today);
    form->addRow(QStringLiteral("تاريخ"), date_);
    subject_ = new QComboBox(page);
    subject_->setObjectName(QStringLiteral("mmozoh"));
    subject_->setEditable(true);
    form->addRow(QStringLiteral("موضوع"), subject_);
    serial_ = new QLineEdit(page);
    serial_->setObjectName(QStringLiteral("mserial"));
    serial_->hide();
    if (report) {
        text_ = new QTextEdit(page);
        text_->setObjectName(QStringLiteral("mattach"));
        text_->setMaximumHeight(90);
        form->addRow(QStringLiteral("متن درخواست"), text_);
        pages_ = new QListWidget(page);
        pages_->setObjectName(QStringLiteral("File1"));
        pages_->setMaximumHeight(70);
        if (!report_.page_folder.isEmpty())
            pages_->addItems(QDir(report_.page_folder).entryList(QDir::Files, QDir::Name));
        form->addRow(QStringLiteral("صفحات گزارش"), pages_);
    }
    v->addLayout(form);
    grid_ = new referral_grid(false, page);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // Each list opens as wide as its column.
    grid_->fit_recipient_list();
    grid_->fit_action_list();
    v->addWidget(grid_, 1);
    // The grid's designed layout is the user's starting layout file; the dialog never reads it.
    write_missing_grid_layout(current_session().layout_report_folder, grid_, objectName() + QStringLiteral(".grd"));

    auto* buttons = new QHBoxLayout;
    QPushButton* pick =
        widgets::list_button(this, "L_carbar", {"ImageList1", 30}, QStringLiteral("انتقال ليست گيرندگان به رديف ارجاعات"));
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, {}, QStringLiteral("تاييد / قبول"));
    QPushButton* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, {}, QStringLiteral("انصراف / خروج"));
    buttons->addWidget(pick);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    guarded(this, QStringLiteral("load"), [&] {
        office_store store(office_context::from(current_session()));
        // A document goes only to users who may receive its kind.
        QString kind_name;
        if (!report)
            if (const item_kind* k = kind_of(document_.kind)) kind_name = k->text;
        grid_->set_lists(store.recipients(kind_name), store.standard_texts(5));
        subject_->addItem(QString());
        subject_->addItems(store.standard_texts(2));
        subject_->setCurrentIndex(0);
    });
    // Subjects defined while the dialog is open are offered when the list next drops down.
    refill_on_drop_down(subject_, current_session(), list_desc_stamp(), [](QComboBox* box) {
        box->clear();
        box->addItem(QString());
        box->addItems(office_store(office_context::from(current_session())).standard_texts(2));
    });
    // A subject is picked from the list: a typed text passes only as the entry last picked.
    require_current_item(subject_, this);
    // In the report's dialog a narrowed subject list stays narrowed once closed, until it opens again.
    filter_items_on_f9(subject_, report ? f9_narrowing::until_next_opening : f9_narrowing::until_closed);
    connect(pick, &QPushButton::clicked, this, [this] { transfer(pick_recipients(this)); });
    connect(ok, &QPushButton::clicked, this, [this] { send(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, report ? 520 : 420);
}

void referral_dialog::changeEvent(QEvent* e) {
    // Each time the dialog becomes active its grid takes black text on light blue, in rows 300
    // twips high.
    if (screen_activated(this, e)) {
        QPalette p = grid_->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 255));
        p.setColor(QPalette::Text, Qt::black);
        grid_->setPalette(p);
        set_row_height_twips(grid_, 300);
    }
    QDialog::changeEvent(e);
}

referral_dialog::~referral_dialog() {
    // Closing, however it comes, removes the report's exported pages.
    if (!cleaned_ && !report_.page_folder.isEmpty()) {
        QDir dir(report_.page_folder);
        for (const QString& f : dir.entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    }
}

void referral_dialog::done(int r) {
    if (!report_.page_folder.isEmpty()) {
        QDir dir(report_.page_folder);
        for (const QString& f : dir.entryList(QDir::Files)) QFile::remove(dir.filePath(f));
        cleaned_ = true;
    }
    QDialog::done(r);
}

bool referral_dialog::chk_sanad() {
    return guarded(this, QStringLiteral("chk_sanad"), [this] {
        const auto rows = grid_->rows();
        try {
            if (mode_ == mode::report)
                check_report_referral(date_->date_text(), subject_->currentText(), text_->toPlainText(), rows);
            else
                check_referral(date_->date_text(), subject_->currentText(), rows);
        } catch (const refusal& r) {
            // A row without a recipient: the grid stays on it.
            if (r.focus().isEmpty())
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].recipient.trimmed().isEmpty()) {
                        grid_->set_current(int(i), QStringLiteral("arja"));
                        break;
                    }
            throw;
        }
        if (grid_->row_count() > 0) grid_->set_current(0, QStringLiteral("arja"));
    });
}

void referral_dialog::send() {
    if (!chk_sanad()) return;
    bool sent = false;
    guarded(this, QStringLiteral("ok"), [this, &sent] {
        const office_context ctx = office_context::from(current_session());
        if (mode_ == mode::document) {
            if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
            refer_document(ctx, document_.kind, document_.serial, subject_->currentText(), grid_->rows());
        } else {
            const sent_item s = refer_report(ctx, subject_->currentText(), text_->toPlainText(), grid_->rows(),
                                             report_.caption, report_.page_folder);
            serial_->setText(QString::number(s.item));
        }
        sent = true;
    });
    if (!sent) return;
    active_prompts().notice(this, QStringLiteral(" ارسال شد "));
    accept();
}

void referral_dialog::transfer(const QStringList& names) {
    // The document referral keeps only names its recipient list holds; the report takes all.
    grid_->add_picked(names, mode_ == mode::document);
}

}  // namespace office
