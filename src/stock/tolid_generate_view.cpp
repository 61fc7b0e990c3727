/*
 * Shows one production card read-only on a tab page. The constructor builds the widgets and then
 * loads the card once; load copies the card's fields into the boxes, or hands over to blank_card
 * when there is no number, no connection or no such card. Both paths write through the member
 * pointers that build sets, so build must run first. The screen is opened by name with the sheet
 * number as its key, through the factory registered at the end.
 */
#include "stock/tolid_generate_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/masked_edit.h"
#include "platform/widgets/named_controls.h"
#include "stock/production_card_queries.h"

namespace stock {

namespace {

// A date with blank digits: four places for the year, two for the month and two for the day, so an
// empty date box still shows its slashes.
const QString empty_date = QStringLiteral("    /  /  ");

void tint(QWidget* w, const char* colour) {
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(QString::fromLatin1(colour)));
}

// A mark for display: it shows its state and takes no click.
QCheckBox* mark(QWidget* parent, const char* name, const QString& caption) {
    auto* c = widgets::check_box(parent, name, caption);
    // Two locks are needed: this one lets the mouse pass through, and the refused focus keeps the
    // space bar from toggling the mark. The box stays enabled, so it is not drawn greyed out, and
    // setChecked still works from code.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

}  // namespace

// The session is held by reference and must outlive the view. A `tolid` of 0 opens the blank card
// without a query.
tolid_generate_view::tolid_generate_view(session_state& session, qint64 tolid, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("tolid_generate_view"));
    // Esc does not close this card.
    set_closes_on_escape(this, false);
    setWindowTitle(QStringLiteral("كارت توليد & توليد"));
    // The children inherit this direction and the layouts follow it: column 0 of a grid and the
    // first widget of a row stand at the right edge.
    setLayoutDirection(Qt::RightToLeft);
    build();
    load(tolid);
}

// Creates and lays out the widgets without any card data. They end up as children of the view, so
// Qt deletes them with it and the member pointers own nothing.
void tolid_generate_view::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);
    auto* entry = new QWidget(tabs);
    tabs->addTab(entry, QStringLiteral(" ورود اطلاعات"));
    auto* page = new QVBoxLayout(entry);

    // Marks along the top: cancelled (in its own small frame), the two controls, the final mark.
    auto* top = new QHBoxLayout;
    page->addLayout(top);
    auto* batel_frame = new QGroupBox(entry);
    batel_frame->setObjectName(QStringLiteral("Frame_batel"));
    auto* bf = new QHBoxLayout(batel_frame);
    mbatel_ = mark(batel_frame, "mbatel", QStringLiteral("باطل شده"));
    bf->addWidget(mbatel_);
    top->addWidget(batel_frame);
    mcontrol_green_ = mark(entry, "mcontrol_green", QStringLiteral("كنترل شد"));
    tint(mcontrol_green_, "#c8f0c8");
    top->addWidget(mcontrol_green_);
    mcontrol_red_ = mark(entry, "mcontrol_red", QStringLiteral("كنترل شد"));
    tint(mcontrol_red_, "#f5c8c8");
    top->addWidget(mcontrol_red_);
    top->addStretch();
    final_ = new QPushButton(QStringLiteral("قطعي نمو دن"), entry);
    final_->setObjectName(QStringLiteral("final"));
    // The button is an indicator only: it takes neither focus nor clicks, nothing is connected to
    // it here, and its picture tells whether the card is final.
    final_->setFocusPolicy(Qt::NoFocus);
    final_->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(final_);

    // The main frame: the card number on its upper edge, then seven rows of captioned boxes.
    auto* main_frame = new QGroupBox(entry);
    main_frame->setObjectName(QStringLiteral("Frame1"));
    page->addWidget(main_frame);
    auto* grid = new QGridLayout(main_frame);
    mserial_ = widgets::read_only_box(main_frame, "mserial");
    tint(mserial_, "#c8f5f5");
    mserial_->setMaximumWidth(120);
    grid->addWidget(mserial_, 0, 0, 1, 2, Qt::AlignRight);
    int row = 1, col = 0;
    // Puts a caption and its box at the current place and moves on. `col` counts caption and box
    // pairs, three to a row, so pair 1 takes grid columns 2 and 3. A box of span 3 there covers
    // columns 3 to 5 and raises `col` from 1 to 4, which ends the row; three single boxes end it
    // by reaching 3. `row` and `col` are captured by reference, so the lines between the calls can
    // end a row early.
    auto place = [&](const QString& caption, QWidget* w, int span = 1) {
        grid->addWidget(new QLabel(caption, main_frame), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1, 1, span);
        col += span == 1 ? 1 : 3;
        if (col >= 3) col = 0, ++row;
    };
    mtolid_ = widgets::read_only_box(main_frame, "mtolid");
    tint(mtolid_, "#c8f5f5");
    place(QStringLiteral("برگه توليد"), mtolid_);
    mquantity_ = widgets::read_only_box(main_frame, "mquantity");
    place(QStringLiteral("ميزان توليد"), mquantity_);
    mpert_ = widgets::read_only_box(main_frame, "mpert");
    place(QStringLiteral("پرت توليد"), mpert_);
    // The number boxes beep at a key the number filter does not take; locked, they change in no case.
    for (QLineEdit* b : {mtolid_, mquantity_, mpert_}) filter_number_keys(b);
    mdate_ = widgets::read_only_box(main_frame, "MDATE");
    place(QStringLiteral("تاريخ توليد"), mdate_);
    part_list_ = widgets::read_only_box(main_frame, "part_list");
    place(QStringLiteral("نام محصول"), part_list_, 3);
    stock_list_ = widgets::read_only_box(main_frame, "stock_list");
    place(QStringLiteral("انبار محصول"), stock_list_);
    stock_pert_list_ = widgets::read_only_box(main_frame, "stock_pert_list");
    place(QStringLiteral("انبار پرت توليد"), stock_pert_list_);
    // The row has only two boxes, so `col` stands at 2 and `place` has not wrapped. After a third
    // box it would wrap by itself, and this line would then skip a row.
    col = 0, ++row;
    center_list_ = widgets::read_only_box(main_frame, "center_list");
    place(QStringLiteral("مركز توليد"), center_list_);
    projeh_list_ = widgets::read_only_box(main_frame, "projeh_list");
    place(QStringLiteral("پروژه"), projeh_list_);
    col = 0, ++row;
    gharar_list_ = widgets::read_only_box(main_frame, "gharar_list");
    place(QStringLiteral(" قرارداد"), gharar_list_);
    // The expiry date is checked when the focus leaves it: a date the check refuses keeps the focus.
    auto* expire = new widgets::masked_edit(main_frame);
    expire->setObjectName(QStringLiteral("mexpire_date"));
    expire->setReadOnly(true);
    expire->set_leave_check([this, expire] {
        const QString message = jalali_date_error(expire->text());
        if (message.isEmpty()) return true;
        active_prompts().message(this, message);
        return false;
    });
    mexpire_date_ = expire;
    place(QStringLiteral("تاريخ اعتبار"), mexpire_date_);
    col = 0, ++row;
    machine_list_ = widgets::read_only_box(main_frame, "machine_list");
    place(QStringLiteral("نام دستگاه"), machine_list_);
    mlot_number_ = widgets::read_only_box(main_frame, "mlot_number");
    place(QStringLiteral("سري ساخت"), mlot_number_);
    col = 0, ++row;
    mdescription_ = widgets::read_only_box(main_frame, "mdescription");
    grid->addWidget(new QLabel(QStringLiteral("توضيحات "), main_frame), row, 0);
    grid->addWidget(mdescription_, row, 1, 1, 5);
    ++row;

    // Work in progress (bottom right) and the note (bottom left).
    auto* progress = new QGroupBox(QStringLiteral(" در جريان ساخت "), main_frame);
    progress->setObjectName(QStringLiteral("Frame_progress"));
    auto* pf = new QHBoxLayout(progress);
    check1_ = mark(progress, "Check1", QStringLiteral("اول دوره"));
    check2_ = mark(progress, "Check2", QStringLiteral("پايان دوره"));
    pf->addWidget(check1_);
    pf->addWidget(check2_);
    pf->addWidget(new QLabel(QStringLiteral("در صد"), progress));
    text1_ = widgets::read_only_box(progress, "Text1");
    text1_->setMaximumWidth(60);
    pf->addWidget(text1_);
    grid->addWidget(progress, row, 0, 1, 3);
    auto* note = new QLabel(QStringLiteral("در صورت نياز به محاسبه قيمت تمام شده بتفكيك پروژه بهنگام ورود اطلاعات بايد "
                                           "پروژه مشخص گردد"),
                            main_frame);
    note->setObjectName(QStringLiteral("Label_note"));
    note->setWordWrap(true);
    grid->addWidget(note, row, 3, 1, 3);

    // Below the main frame: the remark (left) and the costs (right).
    auto* bottom = new QHBoxLayout;
    page->addLayout(bottom);
    auto* costs = new QGroupBox(entry);
    costs->setObjectName(QStringLiteral("Frame_cost"));
    auto* cf = new QGridLayout(costs);
    mstandard_ = widgets::read_only_box(costs, "mstandard");
    cf->addWidget(new QLabel(QStringLiteral("قيمت تمام شده استاندارد"), costs), 0, 0);
    cf->addWidget(mstandard_, 0, 1);
    mtamam_ = widgets::read_only_box(costs, "mtamam");
    cf->addWidget(new QLabel(QStringLiteral("قيمت تمام شده واقعي"), costs), 1, 0);
    cf->addWidget(mtamam_, 1, 1);
    bottom->addWidget(costs);
    mattach_ = new QPlainTextEdit(entry);
    mattach_->setObjectName(QStringLiteral("Mattach"));
    mattach_->setReadOnly(true);
    mattach_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mattach_->setStyleSheet(QStringLiteral("color: #00008b;"));
    mattach_->setMaximumHeight(110);
    // The stretch of 1 gives the remark the width that the costs do not need.
    bottom->addWidget(mattach_, 1);
    page->addStretch();
    resize(860, 560);
}

void tolid_generate_view::load(qint64 tolid) {
    std::optional<production_card> p;
    // The connection is dereferenced only after the test for it; if either test fails, `p` stays
    // empty and the blank card follows.
    if (tolid != 0 && session_.conn) p = load_production_card(*session_.conn, session_.company, tolid);
    if (!p) {
        blank_card();
        return;
    }
    // Set only once a card has been found, so shown_tolid does not report a number that names no
    // card.
    shown_ = p->tolid;
    mbatel_->setChecked(p->batel);
    mcontrol_green_->setChecked(p->control_green);
    mcontrol_red_->setChecked(p->control_red);
    // `final` is compared as text: "0" gives picture 3, which the blank card shows too, and any
    // other value, even an empty text, gives picture 2.
    widgets::show_list_picture(final_, {"ImageList1", p->final != QLatin1String("0") ? 2 : 3});
    mserial_->setText(QString::number(p->serial));
    mtolid_->setText(QString::number(p->tolid));
    mquantity_->setText(QString::number(p->quantity));
    mpert_->setText(QString::number(p->pert));
    mdate_->setText(p->date);
    part_list_->setText(p->part_name);
    stock_list_->setText(p->stock_name);
    stock_pert_list_->setText(p->stock_pert_name);
    center_list_->setText(p->center_name);
    projeh_list_->setText(p->projeh_name);
    gharar_list_->setText(p->gharar);
    mexpire_date_->setText(p->expire_date);
    machine_list_->setText(p->machine_name);
    mlot_number_->setText(p->lot_number);
    mdescription_->setText(p->description);
    // One value drives both marks, so at most one is set: 1 sets the first, 2 the second, and any
    // other value clears both.
    check1_->setChecked(p->choice == 1);
    check2_->setChecked(p->choice == 2);
    mattach_->setPlainText(p->attach);
    mstandard_->setText(p->standard);
    mtamam_->setText(p->tamam);
}

// No card has the number: every box empty, the dates empty, the marks cleared, and the boxes
// that would show the card disabled.
void tolid_generate_view::blank_card() {
    shown_ = 0;
    // The search goes through all levels of children, so it also reaches the boxes in the inner
    // frames. It must come before the date texts below, which it would otherwise wipe. Read-only
    // boxes can still be cleared from code.
    for (QLineEdit* b : findChildren<QLineEdit*>()) b->clear();
    mdate_->setText(empty_date);
    mexpire_date_->setText(empty_date);
    mattach_->clear();
    for (QCheckBox* c : findChildren<QCheckBox*>()) c->setChecked(false);
    widgets::show_list_picture(final_, {"ImageList1", 3});
    // The element type is spelled out because the members point to different widget classes, from
    // which no common list type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{mbatel_, mcontrol_green_, mcontrol_red_, mtolid_, mquantity_,
                                                      mpert_, mdate_, mattach_, mdescription_, part_list_, stock_list_,
                                                      stock_pert_list_, center_list_, projeh_list_, machine_list_,
                                                      gharar_list_})
        w->setEnabled(false);
}

void register_production_card_screen() {
    // The session is looked up when the screen is opened, not when it is registered. A key that is
    // no number becomes 0 in toLongLong and so opens the blank card.
    screen_registry::add_keyed(QStringLiteral("tolid_generate_view"), [](QWidget* p, const QVariant& card) {
        return new tolid_generate_view(current_session(), card.toLongLong(), p);
    });
}

}  // namespace stock
