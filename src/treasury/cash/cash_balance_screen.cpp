/*
 * Shows what one account holds up to a chosen date, each figure written into a label that is found
 * by its object name. The constructor builds the controls first, then sets the date, fills the
 * account list and calculates, because calculate() reads both inputs. Later the button or the
 * choice of an account calculates again, while a cheque list queries its rows when it drops down.
 * Account, date and check box are read from the controls at each query, so no second copy can go
 * stale. Until a window exists, the account to show waits in opening_account(), where the
 * registered factory picks it up.
 */
#include "treasury/cash/cash_balance_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/jalali_date_edit.h"
#include "treasury/cash/cash_store.h"

using namespace Qt::Literals::StringLiterals;

namespace treasury {

namespace {

// One name for three uses that must agree: the registry key, the window's object name and the name
// find_open_screen() looks for.
const QString screen_name = QStringLiteral("nagad_inventory_speed");

// A drop-down list read afresh each time it is about to drop down.
class refilling_list : public QComboBox {
public:
    refilling_list(QWidget* parent, std::function<void(QComboBox*)> refill)
        : QComboBox(parent), refill_(std::move(refill)) {}
    void showPopup() override {
        // The refill comes before the base class opens the popup, so that the popup is laid out
        // for the new rows.
        refill_(this);
        QComboBox::showPopup();
    }

private:
    std::function<void(QComboBox*)> refill_;
};

// The account the next opening shows (set by the screen that opens it).
qint64& opening_account() {
    // The registered factory is handed nothing but a parent widget, so the account reaches it
    // through this static. It is 0 until the first request and keeps the last account asked for
    // after that.
    static qint64 account = 0;
    return account;
}

// Zero becomes an empty text, so an empty label means a zero figure (or one not calculated yet),
// and figure() answers the same empty text for it.
QString figure_text(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}

}  // namespace

void register_cash_balance_screen() {
    // opening_account() is called inside the lambda, so the account is read when a window is
    // created, not once at registration.
    screen_registry::add(screen_name,
                         [](QWidget* p) { return new cash_balance_screen(current_session(), opening_account(), p); });
}

void open_cash_balance(qint64 account) {
    // Set before open_screen(), whose factory reads it while it creates the window.
    opening_account() = account;
    // A window already open is closed, so that it opens on the account asked for.
    if (QWidget* open = find_open_screen(screen_name)) {
        close_screen(open);
        open->setObjectName(QString());  // deleted later; meanwhile no lookup finds it by name
    }
    open_screen(screen_name, [] { return screen_registry::create(screen_name); });
}

cash_balance_screen::cash_balance_screen(session_state& s, qint64 account, QWidget* parent)
    : QWidget(parent), session_(s) {
    setObjectName(screen_name);
    setWindowTitle(QStringLiteral("موجودي نهايي حساب & نقدينگي "));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* inputs = new QGridLayout;
    bank_list_ = new QComboBox(this);
    bank_list_->setObjectName(QStringLiteral("bank_list"));
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("mdate2"));
    with_not_final_ = new QCheckBox(QStringLiteral("با اسناد غير قطعي"), this);
    with_not_final_->setObjectName(QStringLiteral("mfinal"));
    auto* calc = new QPushButton(QStringLiteral("محاسبه"), this);
    calc->setObjectName(QStringLiteral("m_calc"));
    widgets::show_list_picture(calc, {"ImageList1", 6});
    bank_list_->setMinimumWidth(320);
    to_->setMaximumWidth(110);
    inputs->addWidget(new QLabel(QStringLiteral("نام حساب"), this), 0, 0);
    inputs->addWidget(bank_list_, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("تا تاريخ"), this), 0, 2);
    inputs->addWidget(to_, 0, 3);
    inputs->addWidget(with_not_final_, 0, 4);
    inputs->addWidget(calc, 0, 5);
    inputs->setColumnStretch(6, 1);
    v->addLayout(inputs);

    auto* figures = new QGridLayout;
    // Each side takes three grid columns: caption, value and a place for a cheque list. Side 0
    // uses columns 0 and 1, side 1 columns 3 and 4, which leaves columns 2 and 5 for the lists
    // below. The object name given here is the key by which calculate() and figure() find the
    // label.
    auto add = [&](int row, int side, const char* name, const char* caption) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setMinimumWidth(130);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        value->setStyleSheet(QStringLiteral("background: white"));
        figures->addWidget(new QLabel(QString::fromUtf8(caption), this), row, side * 3);
        figures->addWidget(value, row, side * 3 + 1);
    };
    auto* received = new QLabel(QStringLiteral("دريافت"), this);
    auto* paid = new QLabel(QStringLiteral("پرداخت"), this);
    // The side headings are bold on the figures' own background (not the common label colour of
    // a zoomed screen).
    for (QLabel* l : {received, paid}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("background: transparent"));
    }
    figures->addWidget(received, 0, 0);
    figures->addWidget(paid, 0, 3);
    add(1, 0, "first_inventory", "موجودي اوليه");
    add(2, 0, "col1", "دريافت نقدي");
    add(3, 0, "col4", "اسناد وصول شده");
    add(4, 0, "col3", "اسناد در جريان وصول - دريافتني");
    add(5, 0, "col2", "اسناد نزد صندوق");
    add(6, 0, "col5", "اسناد برگشتي");
    add(7, 0, "col1_4", "جمع دريافت نقدي و اسناد وصول شده");
    add(8, 0, "col1_4_3", "جمع کل دريافت");
    add(2, 1, "col7", "پرداخت نقدي");
    add(3, 1, "col8", "اسناد وصول شده");
    add(4, 1, "col9", "اسناد پرداختني");
    add(7, 1, "col7_8", "جمع پرداخت نقدي و اسناد وصول شده");
    add(8, 1, "col7_8_9", "جمع کل پرداخت");
    add(9, 1, "col_col", "مانده نهايي");
    // The cheques behind the cheque figures, listed afresh when a list drops down: a table of the
    // cheques' columns, the box showing the chosen cheque's document serial.
    auto cheque_list = [&](const char* name, int figure, int row, int column, const QStringList& fields,
                           const QStringList& captions) {
        // The lambda runs long after the constructor has ended, so it holds its own copy of the
        // figure number. That number is passed on to balance_cheques() and matches the label
        // beside the list: 3 stands next to col3, 2 next to col2, 5 next to col5 and 9 next to
        // col9.
        auto* list = new refilling_list(this, [this, figure](QComboBox* l) { fill_cheques(l, figure); });
        list->setObjectName(QString::fromLatin1(name));
        list->setMinimumWidth(160);
        auto* model = new QStandardItemModel(0, int(fields.size()), list);
        model->setHorizontalHeaderLabels(captions);
        list->setModel(model);
        // The closed box shows this column, so the serial has to be the last of the fields: with
        // seven fields it is column 6.
        list->setModelColumn(int(fields.size()) - 1);
        // fill_cheques() reads the field names back from this property and builds each row in
        // their order, so `fields` and `captions` must have the same length and order.
        list->setProperty("fields", fields);
        auto* view = new QTableView(list);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->setMinimumWidth(560);
        list->setView(view);
        figures->addWidget(list, row, column);
        return list;
    };
    const QString amount = QStringLiteral("مبلغ"), babat = QStringLiteral("بابت"), person = QStringLiteral("شخص"),
                  date = QStringLiteral("تاريخ سند"), serial = QStringLiteral("سند");
    cheque_list("flow_vosol_list", 3, 4, 2,
                {u"money"_s, u"babat"_s, u"person_name"_s, u"out_of_city"_s, u"situation_date"_s, u"date"_s, u"serial"_s},
                {amount, babat, person, QStringLiteral("شهرستان"), QStringLiteral("تاريخ واگذاري"), date, serial});
    cheque_list("pos_list", 2, 5, 2,
                {u"money"_s, u"babat"_s, u"person_name"_s, u"situation_date"_s, u"date"_s, u"serial"_s},
                {amount, babat, person, QStringLiteral("تاريخ واگذاري"), date, serial});
    cheque_list("return_list", 5, 6, 2,
                {u"money"_s, u"babat"_s, u"person_name"_s, u"situation_date"_s, u"date"_s, u"serial"_s},
                {amount, babat, person, QStringLiteral("تاريخ برگشت"), date, serial});
    cheque_list("payable_list", 9, 4, 5,
                {u"money"_s, u"babat"_s, u"person_name"_s, u"resead_date"_s, u"date"_s, u"serial"_s},
                {amount, babat, person, QStringLiteral("سررسيد"), date, serial});
    v->addLayout(figures);
    v->addStretch(1);

    guarded(this, objectName(), [&] {
        cash_store store(treasury_context::from(session_));
        // The date and the accounts must be in place before calculate() below, which takes its
        // input from these controls.
        to_->set_date_text(store.latest_date(false));
        show_accounts(store.balance_accounts());
        int at = bank_list_->findData(account);
        // An account that the list lacks falls back to the last row.
        if (account != 0 && at < 0) at = bank_list_->count() - 1;
        // Row 0 is the blank one, so without a requested account row 1, the first real account, is
        // chosen. With no accounts at all the count is 1 and min(1, 0) gives row 0.
        bank_list_->setCurrentIndex(account != 0 ? at : std::min(1, bank_list_->count() - 1));
        calculate();
    });
    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    // activated is emitted for a choice by the user, not for setCurrentIndex(), which is why the
    // constructor calls calculate() itself.
    connect(bank_list_, &QComboBox::activated, this, [this] { calculate(); });
    connect(with_not_final_, &QCheckBox::clicked, this, [this] {
        guarded(this, QStringLiteral("mfinal"), [this] {
            // Whether documents that are not final count can change the latest date, so it is
            // looked up again. The figures stay as they are until the next calculation.
            to_->set_date_text(cash_store(treasury_context::from(session_)).latest_date(with_not_final_->isChecked()));
        });
    });
    to_->set_check(widgets::jalali_date_edit::check::on_finish);
    resize(900, 420);
}

void cash_balance_screen::show_accounts(const db::row_set& accounts) {
    // The open list shows each account's serial, opening balance, number, branch and bank; the box
    // shows the chosen one's bank, branch and number (an empty one kept in its place).
    auto* model = new QStandardItemModel(0, 6, bank_list_);
    model->setHorizontalHeaderLabels({QStringLiteral("serial"), QStringLiteral("موجودي اوليه"),
                                      QStringLiteral("شماره حساب"), QStringLiteral("شعبه"), QStringLiteral("بانك"),
                                      QString()});
    auto add = [&](const QStringList& cells, qint64 serial) {
        QList<QStandardItem*> row;
        for (const QString& c : cells) row << new QStandardItem(c);
        // The serial sits on the last cell because currentData() and findData() look in the model
        // column, which is 5. Stored on another cell it would not be found.
        row.back()->setData(serial, Qt::UserRole);
        model->appendRow(row);
    };
    // A blank row with serial 0 comes first and moves the accounts down by one; the constructor's
    // choice of row 1 relies on it.
    add(QStringList(6, QString()), 0);
    for (int i = 0; i < accounts.record_count(); ++i) {
        auto t = [&](int column) { return accounts.value_at(i, column).toString().trimmed(); };
        add({t(0), t(1), t(2), t(3), t(4), QStringList{t(4), t(3), t(2)}.join(QLatin1Char(','))},
            accounts.value_at(i, 0).toLongLong());
    }
    bank_list_->setModel(model);
    bank_list_->setModelColumn(5);
    auto* view = new QTableView(bank_list_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(420);
    bank_list_->setView(view);
    // The joined text is meant for the closed box alone. It can be hidden only after setView(),
    // which gives the view its model and with it the columns.
    view->setColumnHidden(5, true);
}

void cash_balance_screen::calculate() {
    begin_busy();
    guarded(this, QStringLiteral("m_calc"), [this] {
        // All figures come from this one call, made before a label is touched, so if it throws the
        // labels keep their former texts.
        const cash_balance b =
            cash_store(treasury_context::from(session_))
                .balance(bank_list_->currentData().toLongLong(), to_->date_text(), with_not_final_->isChecked());
        // A name without a label is passed over silently, so the names here must match those given
        // in the constructor. The totals are added up here: the receipt totals take in col1, col4
        // and col3, while col2 and col5 are shown but added to neither.
        auto set = [&](const char* name, core::money m) {
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(figure_text(m));
        };
        set("first_inventory", b.first_inventory);
        set("col1", b.col1);
        set("col2", b.col2);
        set("col3", b.col3);
        set("col4", b.col4);
        set("col5", b.col5);
        set("col7", b.col7);
        set("col8", b.col8);
        set("col9", b.col9);
        set("col1_4", b.col1 + b.col4);
        set("col1_4_3", b.col1 + b.col4 + b.col3);
        set("col7_8", b.col7 + b.col8);
        set("col7_8_9", b.col7 + b.col8 + b.col9);
        // The final balance without its sign: blue when more came in, red when more went out.
        const core::money r = b.received(), p = b.paid();
        // Used without a null check: the constructor must go on creating a label of this name.
        auto* final_label = findChild<QLabel*>(QStringLiteral("col_col"));
        // The smaller side is taken from the larger, so the colour alone tells the direction: 300
        // received and 500 paid show 200 in red. Equal sides give zero, thus an empty text.
        final_label->setText(figure_text(r > p ? r - p : p - r));
        final_label->setStyleSheet(r > p   ? QStringLiteral("background: white; color: rgb(0,0,255)")
                                   : r < p ? QStringLiteral("background: white; color: rgb(255,0,0)")
                                           : QStringLiteral("background: white; color: black"));
    });
    end_busy();
}

// The text as displayed, formatted and without a sign for the final balance. An unknown name also
// gives an empty text.
QString cash_balance_screen::figure(const QString& name) const {
    const auto* l = findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

void cash_balance_screen::fill_cheques(QComboBox* list, int figure) {
    guarded(this, list->objectName(), [&] {
        // The query uses the inputs as they stand now, even if the figures were calculated for
        // others. It runs before the old rows are removed, so if it throws they remain.
        const db::row_set r = cash_store(treasury_context::from(session_))
                                  .balance_cheques(figure, bank_list_->currentData().toLongLong(), to_->date_text(),
                                                   with_not_final_->isChecked());
        auto* model = qobject_cast<QStandardItemModel*>(list->model());
        if (!model) return;
        // Removing the rows, unlike clear(), keeps the column headings set in the constructor. The
        // cheque chosen before goes with them.
        model->removeRows(0, model->rowCount());
        const QStringList fields = list->property("fields").toStringList();
        for (int i = 0; i < r.record_count(); ++i) {
            QList<QStandardItem*> row;
            for (const QString& f : fields) {
                // Values are fetched by field name, so the column order of the query does not
                // matter, but its names must match the list's fields.
                const QVariant v = r.value_at(i, f);
                row << new QStandardItem(f == QLatin1String("money")
                                             ? core::money::from_rials(v.toLongLong()).format(true)
                                             : v.toString().trimmed());
            }
            model->appendRow(row);
        }
    });
}

}  // namespace treasury
