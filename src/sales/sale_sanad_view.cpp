#include "sales/sale_sanad_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_sanad_widgets.h"

namespace sales {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");

}  // namespace

cartable_referral referral_from_cartable() {
    cartable_referral r;
    QWidget* cartable = find_open_screen(n("payam"));
    if (!cartable) return r;
    r.cartable_open = true;
    auto* tabs = cartable->findChild<QTabWidget*>(n("SSTab1"));
    r.tab = tabs ? tabs->currentIndex() : -1;
    const char* grid_name = r.tab == 0 ? "SSDBGrid10" : r.tab == 1 ? "SSDBGrid5" : r.tab == 2 ? "SSDBGrid3"
                                       : r.tab == 3 ? "SSDBGrid11" : nullptr;
    auto* grid = grid_name ? cartable->findChild<widgets::data_grid*>(n(grid_name)) : nullptr;
    if (!grid) return r;
    const int row = grid->current_row();
    if (row < 0 || row >= grid->row_count()) return r;
    auto cell = [&](const char* column) {
        return grid->column_index(n(column)) >= 0 ? grid->text(row, n(column)).trimmed() : QString();
    };
    // The serials as numbers written out again ("0012" reads 12).
    r.sanad = QString::number(cell("sanad").toLongLong());
    r.serial = QString::number(cell("serial").toLongLong());
    r.mozoh = cell("mozoh");
    r.faras = cell("faras");
    r.no = cell("no");
    if (r.tab == 1 || r.tab == 2) r.pasokh = cell("pasokh");
    return r;
}

sale_sanad_view::sale_sanad_view(session_state& session, qint64 serial, QWidget* parent,
                                 std::optional<cartable_referral> referral)
    : sale_sanad(session, serial, review_of_one{}, parent) {
    setObjectName(n("sale_sanad_view"));
    // The referral is taken from the cartable as it stands when the screen opens.
    referral_ = referral ? *referral : referral_from_cartable();
    add_linked_buttons();
    add_marks_and_credit_persons();
    QWidget* reply = build_reply_page();
    // Only the amounts and discounts of a line are worked out; the other cells stay as stored,
    // and no list drops down.
    widgets::data_grid* lines = lines_grid();
    for (const QString& c : lines->column_names())
        if (!QStringList{n("quantity"), n("carton"), n("fee"), n("amount"), n("takhfif_s"), n("takhfif")}.contains(c))
            lines->set_column_locked(c, true);
    lines->attach_drop_down(n("fee"), nullptr);
    // The review counts cartons where the entry screen weighs them.
    lines->set_caption(n("carton"), QStringLiteral("كارتن"));
    lines->set_column_format(n("carton"), QStringLiteral("####.#"));
    lines->set_allow_add_new(false);
    lines->set_allow_delete(false);
    // The user's layout of the lines, kept apart from the entry screen's; the first opening
    // writes the designed one.
    use_saved_layout(lines, n("sale_sanad_view.grd"));
    QList<QWidget*> kept{reply, findChild<QPushButton*>(n("SSCommand1")), findChild<QPushButton*>(n("SSCommand4"))};
    // The remark and the taxpayer fields take typing, never stored.
    for (const char* typed : {"Mattach", "mtaxid", "MPISH_PAR", "mshoab"}) kept << findChild<QWidget*>(n(typed));
    // The two marks are stored at once by a user who may change sales invoices.
    if (session.has_right(n("MENU_SALE_UPDATEABLE")) && shown())
        kept << findChild<QCheckBox*>(n("mpos")) << findChild<QCheckBox*>(n("mnasab"));
    // The finalising button only shows whether the invoice is final: it stays enabled and does
    // nothing.
    auto* finality = findChild<QPushButton*>(n("final"));
    disconnect(finality, &QPushButton::clicked, nullptr, nullptr);
    kept << finality;
    use_review_mode(kept, {lines});
    // The dates and the marks are passed over by the focus: the marks take a click only.
    for (const char* passed : {"MDATE", "mdate_distribute", "mdate_pool", "mcontrol_red", "mcontrol_green", "mbatel",
                               "mnasab", "mpos", "mtayid", "final"})
        if (auto* w = findChild<QWidget*>(n(passed))) w->setFocusPolicy(Qt::NoFocus);
    // The ledger button stands below the tabs, outside the invoice's page, with its picture.
    if (auto* ledger = findChild<QPushButton*>(n("SSCommand2")); ledger && qobject_cast<QBoxLayout*>(layout())) {
        ledger->setParent(this);  // out of the page's button row
        widgets::show_picture(ledger, widgets::picture::ledger);
        qobject_cast<QBoxLayout*>(layout())->addWidget(ledger, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        ledger->show();
    }
    // The account box shows the account; the copy of it behind, as loaded, is not shown.
    findChild<QLineEdit*>(n("mmoein"))->hide();
    // The review names the invoice's account by what it is: the buyer's trade debtors.
    findChild<QLabel*>(n("Label40"))->setText(QStringLiteral("بدهكاران تجاري"));
    show_review_fields();
    guarded(objectName(), [&] {
        if (shown() && referral_.names_invoice(shown_serial()))
            sale_invoice_review(sale_invoice_context::from(this->session())).log_viewing(referral_, shown_serial());
        findChild<QPushButton*>(n("m_save"))->setEnabled(shown() && referral_.can_reply(shown_serial()));
        findChild<QLineEdit*>(n("mpasokh"))->setText(referral_.pasokh);
    });
}

void sale_sanad_view::add_linked_buttons() {
    // Small picture buttons, their words in their tips, each beside the number of its document.
    QLineEdit* slip_box = findChild<QLineEdit*>(n("msanad_stock"));
    QLineEdit* voucher_box = findChild<QLineEdit*>(n("MHASAB"));
    auto* header = qobject_cast<QGridLayout*>(slip_box->parentWidget()->layout());
    QWidget* parent = slip_box->parentWidget();
    auto* slip = widgets::picture_button(parent, "SSCommand1", widgets::picture::linked_document, QString(),
                                         QStringLiteral("حواله انبار"));
    auto* voucher = widgets::picture_button(parent, "SSCommand4", widgets::picture::linked_document, QString(),
                                            QStringLiteral("سند حسابداري"));
    const auto beside = [header](QLineEdit* box, QPushButton* b) {
        int row = 0, column = 0, rows = 0, columns = 0;
        header->getItemPosition(header->indexOf(box), &row, &column, &rows, &columns);
        header->removeWidget(box);
        auto* pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(2);
        pair->addWidget(box, 1);
        pair->addWidget(b);
        header->addLayout(pair, row, column, rows, columns);
        b->setIconSize(QSize(16, 16));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    };
    beside(slip_box, slip);
    beside(voucher_box, voucher);
    connect(slip, &QPushButton::clicked, this, [this] { open_linked(false); });
    connect(voucher, &QPushButton::clicked, this, [this] { open_linked(true); });
}

void sale_sanad_view::add_marks_and_credit_persons() {
    QWidget* tax = findChild<QWidget*>(n("SSPanel3"));
    auto* g = qobject_cast<QGridLayout*>(tax->layout());
    const int at = g->rowCount();
    auto* nasab = widgets::check_box(tax, "mnasab", QStringLiteral("حد نصاب"));
    auto* pos = widgets::check_box(tax, "mpos", QStringLiteral("POS"));
    pos->setToolTip(QStringLiteral("دريافت مبلغ فاکتور از طريق دستگاه POS"));
    auto* tayid = widgets::check_box(tax, "mtayid", QStringLiteral("تاييد اعتبار شده"));
    g->addWidget(nasab, at, 0);
    g->addWidget(pos, at, 1);
    g->addWidget(tayid, at, 3);
    g->addWidget(widgets::caption_label(tax, "Label33", QStringLiteral("محل اعتبار خريدار")), at + 1, 0);
    g->addWidget(widgets::text_box(tax, "person_list_atabar", 50), at + 1, 1);
    g->addWidget(widgets::caption_label(tax, "Label34", QStringLiteral(" محل اعتبار نماينده")), at + 1, 3);
    g->addWidget(widgets::text_box(tax, "person_sale_list_atabar", 50), at + 1, 4);
    for (const char* hidden : {"mperson_atabar", "mperson_code_atabar", "mperson_sale_atabar", "mperson_code_sale_atabar"})
        widgets::text_box(tax, hidden, 0, true);
    g->setRowStretch(at + 2, 1);
    for (QCheckBox* c : {pos, nasab})
        connect(c, &QCheckBox::clicked, this, [this, c] { guarded(c->objectName(), [this] { store_marks(); }); });
}

QWidget* sale_sanad_view::build_reply_page() {
    QTabWidget* inner = inner_tabs();
    auto* page = new QWidget(inner);
    auto* outer = new QVBoxLayout(page);
    auto* holder = new QTabWidget(page);
    holder->setObjectName(n("label_auto"));
    outer->addWidget(holder);
    auto* panel = new QWidget(holder);
    panel->setObjectName(n("m_auto"));
    auto* rg = new QGridLayout(panel);
    auto* heading = new QHBoxLayout;
    heading->addWidget(widgets::picture_label(panel, {}, widgets::picture::stored, 24));
    heading->addWidget(new QLabel(QStringLiteral("پاسخ گيرنده"), panel), 1);
    rg->addLayout(heading, 0, 0, 1, 3);
    auto* ok = widgets::check_box(panel, "ok", QStringLiteral("تاييد سند"));
    auto* not_ok = widgets::check_box(panel, "not_ok", QStringLiteral("عدم تاييد سند"));
    auto* answer = widgets::text_box(panel, "mpasokh", 500);
    auto* save = widgets::picture_button(panel, "m_save", widgets::picture::save, QStringLiteral("ذخيره و خروج"));
    save->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rg->addWidget(ok, 1, 0);
    rg->addWidget(not_ok, 1, 1);
    rg->addWidget(answer, 2, 0, 1, 3);
    rg->addWidget(save, 3, 0);
    rg->setRowStretch(4, 1);
    holder->addTab(panel, QStringLiteral(" "));
    // The two boxes act as one choice with a default answer.
    connect(ok, &QCheckBox::clicked, this, [not_ok, answer](bool on) {
        if (on) not_ok->setChecked(false);
        answer->setText(on ? QStringLiteral("سند تاييد شد") : QString());
    });
    connect(not_ok, &QCheckBox::clicked, this, [ok, answer](bool on) {
        if (on) ok->setChecked(false);
        answer->setText(on ? QStringLiteral("عدم تاييد سند") : QString());
    });
    connect(save, &QPushButton::clicked, this, [this] { save_reply(); });
    inner->addTab(page, QStringLiteral("تاييد سند"));
    return page;
}

void sale_sanad_view::show_review_fields() {
    if (!shown()) return;
    const sale_invoice& d = loaded();
    findChild<QCheckBox*>(n("mpos"))->setChecked(d.pos != 0);
    findChild<QCheckBox*>(n("mnasab"))->setChecked(d.nasab != 0);
    findChild<QCheckBox*>(n("mtayid"))->setChecked(d.tayid != 0);
    const auto person = [this](const QString& code, const char* list, const char* name, const char* code_box) {
        std::optional<person_name> p;
        if (!code.trimmed().isEmpty()) p = find_person_name(*session().conn, session().company, code.trimmed());
        findChild<QLineEdit*>(n(list))->setText(p ? p->name : QString());
        findChild<QLineEdit*>(n(name))->setText(p ? p->name : QString());
        findChild<QLineEdit*>(n(code_box))->setText(p ? code.trimmed() : QString());
    };
    guarded(objectName(), [&] {
        person(d.person_atabar, "person_list_atabar", "mperson_atabar", "mperson_code_atabar");
        person(d.person_sale_atabar, "person_sale_list_atabar", "mperson_sale_atabar", "mperson_code_sale_atabar");
    });
}

void sale_sanad_view::store_marks() {
    if (!shown() || !session().has_right(n("MENU_SALE_UPDATEABLE"))) return;
    set_identity(sale_invoice_review(sale_invoice_context::from(session()))
                     .set_marks(identity(), findChild<QCheckBox*>(n("mpos"))->isChecked(),
                                findChild<QCheckBox*>(n("mnasab"))->isChecked()));
}

void sale_sanad_view::open_linked(bool voucher) {
    guarded(voucher ? n("SSCommand4") : n("SSCommand1"), [&] {
        // Without an invoice shown both numbers are 0: a user without the right is still told so.
        const qint64 number = !shown() ? 0 : voucher ? loaded().hasab : loaded().sanad_stock;
        if (number != 0 && !linked_document_exists(*session().conn, session().company, voucher, number))
            throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
        if (!session().has_right(n("MENU_AMKAN_ROYAT")))
            throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") + no_right);
        if (number == 0) return;  // no document issued yet: nothing to show
        if (voucher) {
            open_named_screen_on(this, n("hasab_sanad_view"), QStringLiteral("سند حسابداري"), number);
        } else {
            open_named_screen_on(this, n("stock_haval_view"), QStringLiteral("حواله انبار"), number);
        }
    });
}

void sale_sanad_view::save_reply() {
    // The review closes after the answer, also after a failed write (reported on the way); a
    // "no" to the question or a refusal keeps it open.
    bool stays = false;
    guarded(n("m_save"), [&] {
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) {
            stays = true;
            return;
        }
        // The referral is answered only while the cartable it came from is open.
        const bool cartable_open = find_open_screen(n("payam")) != nullptr;
        if (!cartable_open || !referral_.names_invoice(shown_serial())) return;
        const QString answer = findChild<QLineEdit*>(n("mpasokh"))->text();
        try {
            sale_invoice_review(sale_invoice_context::from(session()))
                .reply(referral_, shown_serial(), findChild<QCheckBox*>(n("ok"))->isChecked(),
                       findChild<QCheckBox*>(n("not_ok"))->isChecked(), answer, session().today);
        } catch (const refusal&) {
            stays = true;
            throw;
        }
        // The cartable marks its row answered at once.
        cartable_link::answered(referral_.serial.toLongLong(), answer.trimmed());
    });
    if (!stays) close();
}

void register_review_screen() {
    screen_registry::add_keyed(n("sale_sanad_view"), [](QWidget* p, const QVariant& key) -> QWidget* {
        // Opened from the personal cartable, the invoice and the referral are those of its row.
        if (const auto item = cartable_link::take(24)) {
            cartable_referral r;
            r.cartable_open = true;
            r.tab = item->answerable ? 0 : 1;
            r.sanad = QString::number(item->document);
            r.serial = QString::number(item->inbox);
            r.mozoh = item->subject.trimmed();
            r.faras = item->sender.trimmed();
            r.no = item->kind_text.trimmed();
            // A row of the answered or sent list shows the answer it holds.
            if (!item->answerable) r.pasokh = item->answer;
            return new sale_sanad_view(current_session(), item->document, p, r);
        }
        return new sale_sanad_view(current_session(), key.toLongLong(), p);
    });
}

}  // namespace sales
