// The request entry screen as the review of one request referred to the user: the pages a review
// leaves out, the approval boxes, the approved quantities as the one column that takes typing,
// and the reply tab that answers the referral through the store.

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "documents/referral_reply_panel.h"
#include "documents/request/request_cells.h"
#include "documents/request/request_screen.h"
#include "documents/request/request_search_panel.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

void request_screen::build_review(qint64 serial, referred_kind referral, std::optional<cartable_link::item> item) {
    review_ = true;
    referral_ = std::move(referral);
    item_ = std::move(item);
    build_screen();
    QWidget* reply = build_review_tabs();
    lock_review_lines();
    // The request's date is shown only: the focus passes it by.
    date_->setFocusPolicy(Qt::NoFocus);
    show_review(serial);
    use_review_mode({reply}, {lines_});
}

// The review shows the entry page and the picture, and within the entry page the requester's
// remarks and the referrals (the answer comes after them); the search, the list, the history,
// the tools and the kind's own pages are set apart, and so are the lines' attributes. The header
// takes the design's names of the requester and the unit, the requester's code and the approval.
QWidget* request_screen::build_review_tabs() {
    QTabWidget* tabs = document_tabs();
    auto* inner = findChild<QTabWidget*>(n("SSTab2"));
    QList<QWidget*> apart;
    // The kind's inner pages stay the screen's (their boxes carry the request as loaded), hidden.
    const QWidget* referrals_page = tab_page(inner, QStringLiteral("اتوماسيون"));
    for (int i = 0; i < inner->count(); ++i)
        if (inner->widget(i) != attach_ && inner->widget(i) != referrals_page) inner->setTabVisible(i, false);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) != entry_page_ && tabs->widget(i) != picture_.page) apart << tabs->widget(i);
    set_apart(apart);
    for (const char* attribute : {"dish", "dish_serial"}) lines_->set_column_visible(n(attribute), false);
    tabs->setTabText(tabs->indexOf(picture_.page), kind_.review_picture_caption);
    // Where the kind says so, the review's picture page is the picture alone and its referrals
    // page sends nothing: their buttons are set apart.
    if (kind_.review_picture_alone) {
        for (QPushButton* b : picture_.page->findChildren<QPushButton*>()) b->hide();
        if (auto* refer = findChild<QPushButton*>(n("m_auto"))) refer->hide();
    }
    // The header's labels stand before their boxes: the number's in the first row, the
    // requester's in the second.
    for (const auto& [row, caption] :
         {std::pair{0, kind_.review_serial_caption}, std::pair{1, kind_.review_requester_caption}})
        if (QLayoutItem* item = header_grid_->itemAtPosition(row, 0); item && !caption.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(item->widget())) label->setText(caption);
    inner->setTabText(inner->indexOf(attach_), QStringLiteral("درخواست كننده"));
    // Where the kind says so, the remark stands sunken beside a picture button that does nothing,
    // and the referrals show black text on light blue, in rows 250 twips high.
    if (kind_.review_looks_set) {
        attach_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const int at = inner->indexOf(attach_);
        auto* remark = new QWidget(inner);
        auto* row = new QHBoxLayout(remark);
        inner->removeTab(at);
        row->addWidget(attach_, 1);
        QPushButton* picture = widgets::push_button(remark, "image_nameh", QString());
        widgets::show_picture(picture, widgets::picture::remark);
        row->addWidget(picture, 0, Qt::AlignTop);
        inner->insertTab(at, remark, QStringLiteral("درخواست كننده"));
        QPalette look = referrals_->palette();
        look.setColor(QPalette::Base, QColor(192, 192, 255));
        look.setColor(QPalette::Text, Qt::black);
        referrals_->setPalette(look);
        set_row_height_twips(referrals_, 250);
    }

    requester_->setObjectName(n("mname_person"));
    unit_->setObjectName(n("Mvahead"));
    QWidget* header = serial_->parentWidget();
    if (!findChild<QLineEdit*>(n("mperson"))) {
        review_person_ = widgets::read_only_box(header, "mperson");
        review_person_->setMaximumWidth(160);
        header_grid_->addWidget(review_person_, 1, 4);
    }
    // The approval as stored: shown, never changed here.
    auto* approval = new QGroupBox(header);
    approval->setObjectName(n("Frame1"));
    auto* a = new QHBoxLayout(approval);
    tayid_->setParent(approval);
    tayid_->setText(QStringLiteral("تاييد شد"));
    tayid_->show();
    name_person_ok_ = widgets::read_only_box(approval, "mname_person_ok");
    tayid_date_ = widgets::read_only_box(approval, "mtayid_date");
    a->addWidget(tayid_);
    a->addWidget(new QLabel(QStringLiteral("تاييد کننده"), approval));
    a->addWidget(name_person_ok_);
    a->addWidget(new QLabel(QStringLiteral("تاريخ تاييد"), approval));
    a->addWidget(tayid_date_);
    a->addStretch(1);
    approval->setEnabled(false);
    header_grid_->addWidget(approval, 3, 0, 1, kind_.header_columns);

    auto* reply = new documents::referral_reply_panel(
        {.text_for_mark = answer_for_mark,
         .allowed = [this] { return reply_allowed(context_, referral_, shown_serial()); },
         .write =
             [this](const documents::referral_reply_panel::answer& x) {
                 const referral_answer a{x.ok, x.not_ok, x.text};
                 store().answer_referral(shown_serial(), *context_, a,
                                         a.ok && !a.not_ok ? answer_lines() : std::vector<request_line>{},
                                         loaded_ ? loaded_->identity : documents::document_identity{});
                 return context_->inbox;
             },
         .answer_length = kind_.review_answer_length,
         .always_pressable = kind_.review_reply_always_pressable},
        inner);
    connect(reply, &documents::referral_reply_panel::done, this, &QWidget::close);
    inner->addTab(reply, QStringLiteral("تاييد سند"));
    return reply;
}

// Only the approved quantity takes typing, number characters only; no line comes or goes and the
// look-up lists are off.
void request_screen::lock_review_lines() {
    for (const QString& c : lines_->column_names()) {
        lines_->attach_drop_down(c, nullptr);
        lines_->set_column_locked(c, c != n("quantity_ok"));
    }
    lines_->set_key_filter(n("quantity_ok"), [](QChar ch) { return number_key_allowed(ch.unicode()); });
    lines_->set_allow_add_new(false);
    lines_->set_allow_delete(false);
}

// The one request, or nothing when it is not stored; the answer may be sent only when the
// cartable item it was opened from is about this request.
void request_screen::show_review(qint64 serial) {
    std::optional<qint64> shown;
    guarded(objectName(), [&] {
        if (serial != 0 && store().load(serial)) shown = serial;
    });
    show_serial(shown);
    context_.reset();
    if (item_ && item_->kind == referral_.automation && item_->document == shown_serial() && shown_serial() != 0)
        context_ = cartable_context{item_->document, item_->inbox,   item_->subject, item_->sender,
                                   item_->kind_text, QString(), item_->answerable ? 0 : 1};
    if (auto* reply = findChild<documents::referral_reply_panel*>()) reply->refresh();
}

std::vector<request_line> request_screen::answer_lines() const {
    // The review's lines carry their approved quantities.
    return read_request().lines;
}

}  // namespace documents
