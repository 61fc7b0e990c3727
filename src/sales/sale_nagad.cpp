/*
 * Shows the treasury documents settled against one invoice, with paid and received totals under
 * their columns and four buttons that open the matching treasury screen. One window class serves
 * four lists, sales or purchase, each ordinary or returned, and the link passed in decides its
 * name, title, columns and button names. Callers enter through open, which reuses a window already
 * showing under that name or builds a new one; load then fills the grid from the database. The
 * buttons take their serial from the grid's current row, so they depend on what load left
 * selected.
 */
#include "sales/sale_nagad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/treasury_document_link.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The result is both the window's object name and the key by which open finds a window already
// shown, so the four combinations must stay distinct. Only -1 marks a return: a purchase link with
// -1 gives kharid_return_pos, with any other value kharid_pos.
QString list_name(const treasury_link& link) {
    const bool returned = link.no_kharid_zavlin == -1;
    return link.purchase ? (returned ? u"kharid_return_pos"_s : u"kharid_pos"_s)
           : returned    ? u"sale_return_nagad"_s
                         : u"sale_nagad"_s;
}

// Zero becomes an empty cell, so a row shows only the side that carries money; 1234567 becomes
// 1,234,567.
QString amount_text(qint64 v) {
    return v == 0 ? QString() : widgets::format_number(QString::number(v), u"###,###"_s);
}

}  // namespace

sale_nagad::sale_nagad(session_state& session, const QString& factor, QWidget* parent, treasury_link link)
    : QDialog(parent), session_(session) {
    // True for a purchase return as well, which is why the tests below pair it with link.purchase.
    const bool sales_return = link.no_kharid_zavlin == -1;
    setObjectName(list_name(link));
    setWindowTitle(link.purchase ? (sales_return ? u"اسناد پرداختي فاكتورهاي برگشتي خريد & خريد"_s
                                                 : u"اسناد پرداختي فاكتورهاي خريد & خريد"_s)
                   : sales_return ? u"اسناد دريافتي فاكتورهاي برگشتي فروش & فروش"_s
                                  : u"اسناد دريافتي فاكتورهاي فروش & فروش "_s);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* number = widgets::read_only_box(this, "mfactor", 20);
    top->addWidget(widgets::caption_label(this, "Label16", link.purchase ? u"سريال فاكتور"_s : u"شماره فاكتور"_s));
    top->addWidget(number);
    top->addStretch(1);
    v->addLayout(top);
    using documents::document_column;
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(u"SSDBGrid1"_s);
    // The invoice's list also shows each document's kind.
    const bool invoice_list = !link.purchase && !sales_return;
    // load fills its rows by position, so this order and the order of the values there must change
    // together.
    std::vector<widgets::grid_column> columns = {
        document_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, {}, 110),
        document_column(u"sum_res"_s, u"مبلغ دريافتي"_s, {}, 110),
        document_column(u"situation"_s, u"وضعيت چك"_s, {}, 100),
        document_column(u"bank"_s, u"حساب"_s, {}, 180),
        document_column(u"person"_s, u"شخص"_s, {}, 160),
        document_column(u"date"_s, u"تاريخ"_s, {}, 90),
        document_column(u"NO"_s, u"نوع"_s, {}, 70),
        document_column(u"serial"_s, u"سريال"_s, {}, 70)};
    // Appended last because load adds its value after the eight common ones.
    if (invoice_list) columns.push_back(document_column(u"no_sanad"_s, u"no_sanad"_s, {}, 60));
    grid_->set_columns(columns);
    grid_->set_read_only(true);
    // The sales return's list takes the layout the user saved for it. The invoice's list gives
    // the user its designed layout as a starting file when he has none, and never reads it back.
    if (!link.purchase && sales_return)
        take_saved_grid_layout(session.layout_report_folder, grid_, u"sale_return_nagad.grd"_s);
    if (invoice_list) {
        write_missing_grid_layout(session.layout_report_folder, grid_, u"sale_nagad.grd"_s);
        keep_no_saved_layout(grid_);
    }
    // The main window's record boxes follow the current row.
    grid_->set_shows_position(true);
    // The two totals stand under their columns and follow them as they are resized, moved or
    // scrolled.
    strip_ = new QWidget(this);
    strip_->setObjectName(u"totals"_s);
    strip_->setFixedHeight(0);
    auto* paid = widgets::caption_label(strip_, "sum_pay", QString());
    auto* received = widgets::caption_label(strip_, "sum_res", QString());
    auto* under = new QVBoxLayout;
    // No gap, so the totals sit directly against the grid's lower edge.
    under->setSpacing(0);
    under->addWidget(grid_, 1);
    under->addWidget(strip_);
    v->addLayout(under, 1);
    QHeaderView* header = grid_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { place_totals(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { place_totals(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { place_totals(); });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place_totals(); });
    auto* buttons = new QHBoxLayout;
    // The invoice's list names its buttons apart from the return's and the purchase lists.
    const bool own_names = !link.purchase && !sales_return;
    const std::tuple<const char*, const char*, QString, int> kinds[] = {
        {"SSDBCommand1", "SSCommand3", u"دريافت نقدي"_s, 1},
        {"SSCommand3", "SSDBCommand1", u"پرداخت نقدي"_s, 2},
        {"SSCommand1", "SSCommand2", u"دريافت چك"_s, 3},
        {"SSCommand2", "SSCommand1", u"پرداخت چك"_s, 4}};
    for (const auto& [name, other_name, caption, kind] : kinds) {
        QPushButton* b = widgets::push_button(this, own_names ? name : other_name, caption);
        widgets::show_list_picture(b, widgets::list_picture{"nagad", kind});
        buttons->addWidget(b);
        // A plain copy for the click handler to keep: the loop variable is gone by the time of a
        // click, and a structured binding cannot be captured before C++20.
        const int k = kind;
        connect(b, &QPushButton::clicked, this,
                [this, k] { guarded(this, QString(), [this, k] { open_document(k); }); });
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    resize(900, 420);

    number_ = number;
    paid_ = paid;
    received_ = received;
    link_ = link;
    // Comes last because load writes to the number box and both totals and passes link_ to the
    // query, so all four members must be set by now.
    load(factor);
}

void sale_nagad::place_totals() {
    // Each total is paired with the name of the grid column it stands under; renaming a column
    // means changing it here too.
    const std::vector<std::pair<QString, QLabel*>> totals{{u"sum_pay"_s, paid_}, {u"sum_res"_s, received_}};
    widgets::place_under_columns(grid_, strip_, totals, widgets::common_totals_geometry(session_.zoom, totals));
}

void sale_nagad::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    place_totals();
}

void sale_nagad::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    place_totals();
}

// Everything shown is emptied before the query runs, so a read that fails leaves blank rows and
// totals under the new number, not the previous invoice's figures.
void sale_nagad::load(const QString& factor) {
    factor_ = factor.trimmed();
    number_->setText(factor_);
    grid_->clear_rows();
    paid_->clear();
    received_->clear();
    list_ = {};
    guarded(this, u"sale_nagad"_s, [&] {
        list_ = invoice_treasury_documents(*session_.conn, session_.company, factor, link_);
        // Asks the grid itself whether it has the extra column, so the number of values in a row
        // matches the columns built in the constructor.
        const bool kinds = grid_->column_index(u"no_sanad"_s) >= 0;
        for (const invoice_treasury_row& r : list_.rows) {
            QStringList row = {amount_text(r.sum_pay), amount_text(r.sum_res), r.situation, r.bank, r.person, r.date, r.no,
                               QString::number(r.serial)};
            if (kinds) row << QString::number(r.no_sanad);
            grid_->add_row(row);
        }
        // An invoice without settlements keeps blank totals and gets no current row.
        if (!list_.rows.empty()) {
            paid_->setText(amount_text(list_.total_paid));
            received_->setText(amount_text(list_.total_received));
            // Selecting the first row gives the buttons a serial to work with before the user has
            // clicked in the grid.
            grid_->set_current(0, u"serial"_s);
        }
    });
    place_totals();
}

// At most one window per list name is reused this way. The comparison is on trimmed text, so
// asking for " 120 " while 120 is shown brings the window forward without reading again.
sale_nagad* sale_nagad::open(session_state& session, const QString& factor, treasury_link link) {
    const QString name = list_name(link);
    if (auto* shown = qobject_cast<sale_nagad*>(find_open_screen(name))) {
        // Asked for another document, a sales list shows that one's settlements; a purchase list
        // keeps the invoice it was opened for until it is closed.
        if (!link.purchase && shown->factor_ != factor.trimmed()) shown->load(factor);
        show_form(shown, form_kind::child);
        return shown;
    }
    auto* list = new sale_nagad(session, factor, nullptr, link);
    // The window has no parent to free it, so it deletes itself on closing; the returned pointer
    // is valid only until then.
    list->setAttribute(Qt::WA_DeleteOnClose);
    show_form(list, form_kind::child);
    return list;
}

void sale_nagad::open_document(int kind) {
    // The serial of the chosen row, whatever its kind: the user picks the button that matches it.
    // With no row the screen opens on its last document.
    const int row = grid_->current_row();
    // The bounds test covers an empty grid, and 0 stands for no chosen document; a current row
    // whose serial cell reads 415 passes 415.
    const qint64 serial = row >= 0 && row < grid_->row_count() ? grid_->text(row, u"serial"_s).toLongLong() : 0;
    ::open_treasury_document(this, session_, kind, serial);
}

}  // namespace sales
