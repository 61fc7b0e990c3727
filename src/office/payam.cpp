/*
 * Builds a tabbed desk of referred items and drives its lists. The constructor creates the pages
 * in tab order, connects the buttons and then calls load, which fills the widgets from the office
 * store. The received and substitute lists are read back from their own cells, while the answered
 * and sent lists keep the store's rows in vectors indexed like the grid. Opening a row resolves
 * its kind code and then shows a text or hands the row to a registered screen; an answer given
 * there returns through a listener and is written onto the row. A filled answer cell is what marks
 * a row as finished, so opening, colouring and withdrawing all look at it.
 */
#include "office/payam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "library/cartable_link.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "office/message_view.h"
#include "office/office_kinds.h"
#include "office/referral_grid.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const QStringList row_columns{QStringLiteral("serial"), QStringLiteral("no"),     QStringLiteral("date"),
                              QStringLiteral("olaviat"), QStringLiteral("faras"), QStringLiteral("aghdam"),
                              QStringLiteral("mozoh"),   QStringLiteral("run"),   QStringLiteral("radif"),
                              QStringLiteral("sanad"),   QStringLiteral("pasokh"), QStringLiteral("status"),
                              QStringLiteral("pasokh2")};

// Builds a list of items to answer. fill_row_list adds its cells by position, so these 13 columns
// and that call must keep the same order; row_of, the row look and the click test find the columns
// by name instead. A new column therefore needs a cell in fill_row_list and, if opening uses it, a
// line in row_of.
widgets::data_grid* row_list(QWidget* parent, const char* name) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->set_columns({widgets::make_column("serial", "serial", 60, false).read_only(),
                    widgets::make_column("no", "نوع پيام", 110).read_only(),
                    widgets::make_column("date", "تاريخ ارسال", 150).read_only(),
                    widgets::make_column("olaviat", "الويت", 60).read_only(),
                    widgets::make_column("faras", "نام فرستنده", 120).read_only(),
                    widgets::make_column("aghdam", "متن اقدام", 200).read_only(),
                    widgets::make_column("mozoh", "موضوع", 180).read_only(),
                    widgets::make_column("run", "رويت فايل", 80).read_only(),
                    widgets::make_column("radif", "radif", 40, false).read_only(),
                    widgets::make_column("sanad", "sanad", 60, false).read_only(),
                    widgets::make_column("pasokh", "pasokh", 60, false).read_only(),
                    widgets::make_column("status", "status", 60, false).read_only(),
                    widgets::make_column("pasokh2", "pasokh2", 60, false).read_only()});
    g->set_read_only(true);
    // A row opened or answered since the list was loaded is drawn in red.
    g->set_row_look([g](int row, const QString& col, widgets::cell_look& look) {
        // Just these six columns turn red; the open arrow keeps its usual colour even on an
        // answered row.
        static const QStringList marked{QStringLiteral("no"),    QStringLiteral("date"),   QStringLiteral("olaviat"),
                                        QStringLiteral("faras"), QStringLiteral("aghdam"), QStringLiteral("mozoh")};
        // The colour is derived from the answer cell and from nothing else, so open_row and
        // mark_answered mark a row simply by writing text into that cell. A cell with blanks alone
        // counts as unanswered here, as it does in row_of.
        if (marked.contains(col) && !g->text(row, QStringLiteral("pasokh")).trimmed().isEmpty()) look.fore = QColor(255, 0, 0);
        // The arrow exists in the drawing only: fill_row_list stores an empty text in this cell,
        // so code that reads the cell finds nothing.
        if (col == u"run") look.text = QStringLiteral("▶");
    });
    return g;
}

// Builds the answered list or, with sent, the sent list; they differ in the second column, which
// names the sender or the recipient. There is no column for the serial or the document number, so
// a row can be opened only through the vector the grid was filled from. The ten columns must match
// the order in fill_archive.
widgets::data_grid* archive_list(QWidget* parent, const char* name, bool sent) {
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->set_columns(
        {widgets::make_column("olaviat", "الويت", 60).read_only(),
         sent ? widgets::make_column("girandeh", "نام گيرنده", 120).read_only()
              : widgets::make_column("faras", "نام فرستنده", 120).read_only(),
         widgets::make_column("mozoh", "موضوع", 160).read_only(),
         widgets::make_column("aghdam", "اقدام", 180).read_only(),
         widgets::make_column("no", "نوع پيام", 110).read_only(),
         widgets::make_column("date", "تاريخ ارسال", 150).read_only(),
         widgets::make_column("pasokh", "پاسخ", 200).read_only(),
         widgets::make_column("return_date", "تاريخ پاسخ", 150).read_only(),
         widgets::make_column("sound", "صوت پاسخ", 60, false).read_only(),
         widgets::make_column("person_pasokh", sent ? "نام پاسخ دهنده" : "نام پاسح دهنده", 120).read_only()});
    g->set_read_only(true);
    return g;
}

// Turns a grid row back into the record that fill_row_list wrote, except that the kind field now
// holds the displayed text and has to go through code_of. The recipient, the answer time and the
// answering person have no column here and keep their defaults.
inbox_row row_of(const widgets::data_grid* g, int r) {
    inbox_row x;
    x.serial = g->text(r, QStringLiteral("serial")).toLongLong();
    x.no = g->text(r, QStringLiteral("no")).trimmed();
    x.sent_time = g->text(r, QStringLiteral("date"));
    x.olaviat = g->text(r, QStringLiteral("olaviat"));
    x.faras = g->text(r, QStringLiteral("faras"));
    x.aghdam = g->text(r, QStringLiteral("aghdam"));
    x.mozoh = g->text(r, QStringLiteral("mozoh"));
    x.radif = g->text(r, QStringLiteral("radif")).toInt();
    // A blank or unreadable number becomes 0, which open_row takes as a row without a document.
    x.sanad = g->text(r, QStringLiteral("sanad")).trimmed().toLongLong();
    x.pasokh = g->text(r, QStringLiteral("pasokh")).trimmed();
    x.status = g->text(r, QStringLiteral("status")).trimmed();
    x.pasokh2 = g->text(r, QStringLiteral("pasokh2")).trimmed();
    return x;
}

// The kind code of a list cell: the kind text, or the code itself where the list shows it.
int code_of(const QString& cell) {
    // The text is tried first because a list may show either form. A cell that matches no kind
    // text but reads " 7 " gives 7, and one that is neither a kind text nor a number gives -1;
    // callers pass the result to kind_of and stop when it finds no kind.
    if (const item_kind* k = kind_of_text(cell)) return k->code;
    bool ok = false;
    const int n = cell.trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Whether a click on a row list hit the open button of its row. The row's kind cell then becomes
// the current cell, so the list keeps its first column in sight instead of scrolling the button's
// column, at the list's far edge, into full view.
bool open_button_clicked(widgets::data_grid* g, const QModelIndex& i) {
    // A click on another column is left alone and merely selects the row; the caller opens the
    // item only on true.
    if (g->column_name(i.column()) != u"run") return false;
    g->set_current(i.row(), QStringLiteral("no"));
    return true;
}

}  // namespace

// Joins the parts with carriage returns, which show_text later turns into line breaks. Kind 7 is
// tested first, so it shows the stored message even for a substitute. The stored text is read for
// that kind alone, and callers may pass an empty one otherwise. For kind 0 in the user's own list,
// an action text "A" and a second answer "B" give "\rA\r\rB": one blank line above and one between
// them.
QString message_text(int kind, bool substitute, const inbox_row& row, const QString& stored) {
    const QString cr = QStringLiteral("\r");
    if (kind == 7) return u("پيام ارسال شده") + cr + cr + stored;
    if (substitute) return u("پاسخ داده شده") + cr + cr + row.pasokh2.trimmed();
    return cr + row.aghdam.trimmed() + cr + cr + row.pasokh2.trimmed();
}

payam::payam(QWidget* parent) : QWidget(parent), store_(office_context::from(current_session())) {
    setObjectName(QStringLiteral("payam"));
    setWindowTitle(u(" كارتابل شخصي ") + u(" - ") + current_session().user_name + u(" &  اتوماسيون اداري "));
    // Closing the window destroys the object, and the destructor then takes back the hooks
    // registered below.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    board_ = new QTextEdit(this);
    board_->setObjectName(QStringLiteral("mtablo"));
    board_->setReadOnly(true);
    board_->setMaximumHeight(48);
    v->addWidget(board_);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs_, 1);
    // Adds tabs 0 to 3; the five pages after it take 4 to 8. The numbers of the tab enumeration
    // depend on this order, so a page inserted or moved here needs the same change there, and in
    // the picture table below.
    build_lists();
    auto* requests = new QWidget(tabs_);
    build_requests(requests);
    tabs_->addTab(requests, u("برگه درخواست"));
    auto* phone = new QWidget(tabs_);
    build_phone_book(phone);
    tabs_->addTab(phone, u("دفتر تلفن"));
    auto* calendar = new QWidget(tabs_);
    build_calendar(calendar);
    tabs_->addTab(calendar, u("دفتر يادداشت"));
    auto* documents = new QWidget(tabs_);
    build_documents(documents);
    tabs_->addTab(documents, u("اسناد شخصي"));
    auto* settings = new QWidget(tabs_);
    build_settings(settings);
    tabs_->addTab(settings, u("تنظيمات اعمال شده"));
    // The buttons carry pictures of the main window's image lists beside their captions.
    static const std::pair<const char*, widgets::list_picture> button_pictures[] = {
        {"m_calc", {"ImageList1", 6}},     {"m_calc1", {"ImageList1", 6}},      {"msanad", {"ImageList1", 3}},
        {"msanad1", {"ImageList1", 3}},    {"m_delete", {"ImageList1", 4}},     {"L_carbar", {"ImageList1", 30}},
        {"SSCommand3", {"ImageList1", 3}}, {"arja", {"ImageList1", 17}},        {"SSCommand", {"ImageList1", 35}},
        {"m_update", {"ImageList1", 21}},  {"m_update1", {"ImageList1", 21}},   {"m_update2", {"ImageList1", 21}},
        {"m_update3", {"ImageList1", 21}}, {"Command1", {"MAIN_IMAGELIST", 3}}, {"Command2", {"MAIN_IMAGELIST", 2}},
        {"seek", {"ImageList2", 2}},       {"save", {"ImageList1", 21}},        {"delete", {"ImageList1", 4}},
        {"antaghal", {"ImageList1", 34}}};
    // Buttons are found by object name, so this has to run after the pages are built. A name
    // without a button is skipped silently, which means that renaming a button loses its picture
    // without any error.
    for (const auto& [name, picture] : button_pictures)
        if (auto* b = findChild<QPushButton*>(QLatin1StringView(name))) widgets::show_list_picture(b, picture);
    // The tabs show pictures; each tab's name is its tool tip, and the strip's while it is current.
    const widgets::picture tab_pictures[] = {widgets::picture::stored,  widgets::picture::final_document,
                                             widgets::picture::moved,   widgets::picture::person,
                                             widgets::picture::request, widgets::picture::ledger,
                                             widgets::picture::remark,  widgets::picture::folder,
                                             widgets::picture::search};
    // The caption given to addTab is moved into the tool tip before it is cleared; in the other
    // order the name would be lost. The size check lets a tab beyond the nine pictures go without
    // an icon instead of reading past the table.
    for (int i = 0; i < tabs_->count(); ++i) {
        tabs_->setTabToolTip(i, tabs_->tabText(i));
        if (i < int(std::size(tab_pictures))) tabs_->setTabIcon(i, widgets::picture_of(tab_pictures[i]));
        tabs_->setTabText(i, QString());
    }
    // The change signal is connected only after this, so the tab that is current at the start
    // needs its name set by hand.
    tabs_->setToolTip(tabs_->tabToolTip(tabs_->currentIndex()));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        tabs_->setTabText(i, QString());
        tabs_->setToolTip(tabs_->tabToolTip(i));
    });
    // Any tab may send this, and a double click beside the tabs sends -1; refresh ignores whatever
    // is not the received or the substitute tab.
    connect(tabs_->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int i) { refresh(i); });
    // An answer given in a review screen opened from here marks its row.
    cartable_link::set_answer_listener([this](qint64 inbox, const QString& answer) { mark_answered(inbox, answer); });
    cartable_link::set_selection_source([this] { return selected_item(); });
    // Comes last because it writes into widgets of several pages, the four date boxes among them,
    // and these must exist by then.
    load();
    resize(1100, 640);
}

// Both hooks capture this object and are held outside it. Left in place, the next answer or
// selection request would call into a destroyed window.
payam::~payam() {
    cartable_link::set_answer_listener({});
    cartable_link::set_selection_source({});
}

// Describes the current row of the list in front for other screens, without opening or marking it.
// The result is empty on the remaining tabs, when no row is current, and when the row's kind is
// unknown.
std::optional<cartable_link::item> payam::selected_item() const {
    // The received and substitute lists hold the rows to answer; the answered and sent lists
    // only name their document.
    const int tab = tabs_->currentIndex();
    if (tab == received_tab || tab == substitute_tab) {
        widgets::data_grid* grid = tab == substitute_tab ? substitute_ : received_;
        const int r = grid->current_row();
        if (r < 0 || r >= grid->row_count()) return std::nullopt;
        // The cells are read rather than a kept vector, so an answer written onto the row since
        // loading is seen too.
        const inbox_row row = row_of(grid, r);
        const int code = code_of(row.no);
        const item_kind* k = kind_of(code);
        if (!k) return std::nullopt;
        // The first flag is true for a row that may still be answered, the second for one from the
        // substitute list. The archive branch passes false for both and adds the answer already
        // given.
        return cartable_link::item{row.serial, row.sanad,  row.radif, code, k->text, row.mozoh.trimmed(),
                                   row.faras.trimmed(), true, tab == substitute_tab};
    }
    if (tab == answered_tab || tab == sent_tab) {
        const widgets::data_grid* grid = tab == sent_tab ? sent_ : answered_;
        const std::vector<inbox_row>& rows = tab == sent_tab ? sent_rows_ : answered_rows_;
        const int r = grid->current_row();
        if (r < 0 || r >= int(rows.size())) return std::nullopt;
        const inbox_row& row = rows[size_t(r)];
        // The stored kind is first turned into the form the archive grid displays, so that code_of
        // reads it the same way as a cell.
        const int code = code_of(kind_display(row.no, false));
        const item_kind* k = kind_of(code);
        if (!k) return std::nullopt;
        return cartable_link::item{row.serial, row.sanad,  row.radif, code, k->text, row.mozoh.trimmed(),
                                   row.faras.trimmed(), false, false, row.pasokh.trimmed()};
    }
    return std::nullopt;
}

// Creates the first four tabs and connects their controls. Nothing is listed yet: load fills the
// received and substitute lists, and the two archive lists stay empty until their calculate button
// is pressed.
void payam::build_lists() {
    // Tab 0: the unanswered items referred to the user.
    received_ = row_list(tabs_, "SSDBGrid10");
    // A click on either list of items to answer chooses the whole row.
    received_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabs_->addTab(received_, u("پيامهاي رسيده"));
    connect(received_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (open_button_clicked(received_, i)) open_row(false, i.row());
    });

    // Tab 1: the older answered items.
    auto* answered_page = new QWidget(tabs_);
    auto* av = new QVBoxLayout(answered_page);
    auto* af = new QHBoxLayout;
    // Declared outside the guarded call because the sender box here and the recipient box of the
    // sent tab share this one reading of the users.
    QStringList users;
    guarded(this, QStringLiteral("load"), [&] {
        users = store_.automation_users();
    });
    answered_sender_ = widgets::choice_combo(answered_page, "list_carbar", users, true);
    answered_sender_->setEditable(true);
    answered_kind_ = widgets::choice_combo(answered_page, "no_payam", kind_filter_texts(), true);
    widgets::drop_typed_keys(answered_kind_);
    // Entries 0 and 1 are the start and end of the answered range, 2 and 3 those of the sent
    // range. load writes to all four without a null check, so each must be created here.
    dates_[0] = new widgets::jalali_date_edit(answered_page);
    dates_[0]->setObjectName(QStringLiteral("mdate1"));
    dates_[1] = new widgets::jalali_date_edit(answered_page);
    dates_[1]->setObjectName(QStringLiteral("mdate2"));
    auto* copy1 = new QPushButton(QStringLiteral("<<"), answered_page);
    copy1->setObjectName(QStringLiteral("SSCommand1"));
    auto* calc = new QPushButton(u("محاسبه"), answered_page);
    calc->setObjectName(QStringLiteral("m_calc"));
    // The widgets enter the row in the order written. The element type is spelled out because the
    // pointers have different types, from which a plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(u("نام فرستنده"), answered_page), answered_sender_,
                                                      new QLabel(u("نوع پيام"), answered_page), answered_kind_,
                                                      new QLabel(u("از تاريخ"), answered_page), dates_[0], copy1,
                                                      new QLabel(u("تا تاريخ"), answered_page), dates_[1], calc})
        af->addWidget(w);
    af->addStretch();
    av->addLayout(af);
    answered_ = archive_list(answered_page, "SSDBGrid5", false);
    av->addWidget(answered_, 1);
    auto* open1 = new QPushButton(u("سند"), answered_page);
    open1->setObjectName(QStringLiteral("msanad"));
    av->addWidget(open1, 0, Qt::AlignLeft);
    tabs_->addTab(answered_page, u("پيامهاي قديمي پاسخ داده شده"));
    // Copies the start date into the end date, which narrows the range to a single day.
    connect(copy1, &QPushButton::clicked, this, [this] { dates_[1]->set_date_text(dates_[0]->date_text()); });
    connect(calc, &QPushButton::clicked, this, [this] { fill_answered(); });
    connect(open1, &QPushButton::clicked, this, [this] { open_archive(false); });

    // Tab 2: the items the user sent.
    auto* sent_page = new QWidget(tabs_);
    auto* sv = new QVBoxLayout(sent_page);
    auto* sf = new QHBoxLayout;
    sent_recipient_ = widgets::choice_combo(sent_page, "list_carbar1", users, true);
    sent_recipient_->setEditable(true);
    sent_kind_ = widgets::choice_combo(sent_page, "no_payam1", kind_filter_texts(), true);
    widgets::drop_typed_keys(sent_kind_);
    dates_[2] = new widgets::jalali_date_edit(sent_page);
    dates_[2]->setObjectName(QStringLiteral("mdate3"));
    dates_[3] = new widgets::jalali_date_edit(sent_page);
    dates_[3]->setObjectName(QStringLiteral("mdate4"));
    auto* copy2 = new QPushButton(QStringLiteral("<<"), sent_page);
    copy2->setObjectName(QStringLiteral("SSCommand2"));
    auto* calc1 = new QPushButton(u("محاسبه"), sent_page);
    calc1->setObjectName(QStringLiteral("m_calc1"));
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(u("نام گيرنده"), sent_page), sent_recipient_,
                                                      new QLabel(u("نوع پيام"), sent_page), sent_kind_,
                                                      new QLabel(u("از تاريخ"), sent_page), dates_[2], copy2,
                                                      new QLabel(u("تا تاريخ"), sent_page), dates_[3], calc1})
        sf->addWidget(w);
    sf->addStretch();
    sv->addLayout(sf);
    sent_ = archive_list(sent_page, "SSDBGrid3", true);
    sv->addWidget(sent_, 1);
    auto* sb = new QHBoxLayout;
    auto* open2 = new QPushButton(u("سند"), sent_page);
    open2->setObjectName(QStringLiteral("msanad1"));
    auto* remove = new QPushButton(u("حذف پيامهاي بدون پاسخ "), sent_page);
    remove->setObjectName(QStringLiteral("m_delete"));
    sb->addWidget(open2);
    sb->addWidget(remove);
    sb->addStretch();
    sv->addLayout(sb);
    tabs_->addTab(sent_page, u("پيامهاي ارسالي"));
    connect(copy2, &QPushButton::clicked, this, [this] { dates_[3]->set_date_text(dates_[2]->date_text()); });
    connect(calc1, &QPushButton::clicked, this, [this] { fill_sent(); });
    connect(open2, &QPushButton::clicked, this, [this] { open_archive(true); });
    connect(remove, &QPushButton::clicked, this, [this] { withdraw(); });
    require_in_list(answered_sender_, this);
    require_in_list(sent_recipient_, this);

    // Tab 3: the unanswered items of the colleague the user stands in for.
    substitute_ = row_list(tabs_, "SSDBGrid11");
    substitute_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabs_->addTab(substitute_, u(" شخص جايگزين"));
    // The true passed on tells open_row to read this grid and to treat the item as one handled for
    // the colleague.
    connect(substitute_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (open_button_clicked(substitute_, i)) open_row(true, i.row());
    });
}

// The steps share one guarded call, so an exception in one of them skips those that follow. The
// order matters where a step uses what an earlier one stored: the profile before fill_profile, and
// the calendar fields before set_month.
void payam::load() {
    guarded(this, QStringLiteral("load"), [this] {
        const QString today = current_session().today;
        // Both archive ranges start as today alone, so the first calculation covers one day until
        // the user widens it.
        for (auto* d : dates_) d->set_date_text(today);
        store_.ensure_request_settings();
        store_.daily_note_reminder();
        const QString board = store_.notice_board();
        // A null text leaves the board as it is; an empty text that is not null is still written.
        if (!board.isNull()) board_->setPlainText(QStringLiteral("\r\n") + board);
        refresh(received_tab);
        const QString principal = store_.principal();
        // Without a principal the user stands in for nobody and the substitute list stays empty.
        if (!principal.isEmpty()) fill_row_list(substitute_, store_.received(principal));
        load_documents(true);
        for (const QStringList& row : store_.phone_book()) phone_->add_row(row);
        if (phone_->row_count() > 0) phone_->set_current(0, QStringLiteral("desc"));
        profile_ = store_.profile();
        fill_profile();
        first_day_ = store_.first_day_of_year();
        // The month and day are cut by position, so today must have a four-digit year and
        // two-digit parts: "1403/07/15" gives month 7 from position 5 and day 15 from position 8.
        // The clamp keeps the month within 1 to 12 even if the text is malformed.
        month_ = std::clamp(read_date_number(today.mid(5, 2)), 1, 12);
        today_ = read_date_number(today.mid(8, 2));
        const int year = current_session().fiscal_year;
        // The calendar opens on today's month and day in the fiscal year: with today "1403/07/15"
        // and fiscal year 1402 the result is "1402/07/15". A fiscal year of 0 keeps the year of
        // today.
        base_date_ = (year > 0 ? QString::number(year) : today.left(4)) + today.mid(4);
        set_month();
    });
}

// Replaces the whole list. The cells follow the column order of row_list, and row_of later reads
// them back, so what is not written here cannot be used when a row is opened. The empty text
// belongs to the open button, which is drawn separately.
void payam::fill_row_list(widgets::data_grid* grid, const std::vector<inbox_row>& rows) {
    grid->set_redraw(false);
    grid->clear_rows();
    // Contracts are named in the user's own received list only; the substitute list shows the code.
    const bool received = grid == received_;
    for (const inbox_row& r : rows)
        grid->add_row({QString::number(r.serial), kind_display(r.no, received), r.sent_time, r.olaviat, r.faras, r.aghdam,
                       r.mozoh, QString(), QString::number(r.radif), QString::number(r.sanad), r.pasokh, r.status,
                       r.pasokh2});
    grid->set_redraw(true);
}

// The rows passed must be the vector kept for this grid, in the same order, because open_archive,
// withdraw and selected_item use the grid's row number as an index into it. The empty text fills
// the sound column.
void payam::fill_archive(widgets::data_grid* grid, const std::vector<inbox_row>& rows, bool sent) {
    grid->set_redraw(false);
    grid->clear_rows();
    for (const inbox_row& r : rows)
        grid->add_row({r.olaviat, sent ? r.girandeh : r.faras, r.mozoh, r.aghdam, kind_display(r.no, false), r.sent_time,
                       r.pasokh, r.answer_time, QString(), r.person_pasokh});
    grid->set_redraw(true);
}

void payam::refresh(int tab) {
    guarded(this, QStringLiteral("SSTab1"), [this, tab] {
        if (tab == received_tab) {
            fill_row_list(received_, store_.received(current_session().user_name));
        } else if (tab == substitute_tab) {
            const QString principal = store_.principal();
            // With no principal the rows shown are left untouched rather than cleared.
            if (!principal.isEmpty()) fill_row_list(substitute_, store_.received(principal, true));
        }
    });
}

void payam::fill_answered() {
    guarded(this, QStringLiteral("m_calc"), [this] {
        // The kind starts at -1 and is replaced only when the box holds the text of a known kind,
        // so a blank choice leaves it at -1.
        list_filter f{dates_[0]->date_text(), dates_[1]->date_text(), answered_sender_->currentText(), -1};
        if (const item_kind* k = kind_of_text(answered_kind_->currentText())) f.kind = k->code;
        // If the store throws, neither the vector nor the grid has changed yet, so the earlier
        // list stays usable and the two stay in step.
        answered_rows_ = store_.answered(f);
        fill_archive(answered_, answered_rows_, false);
    });
}

// Works as fill_answered does, with the second pair of dates and the recipient in place of the
// sender. withdraw calls it as well, to show the list after a removal.
void payam::fill_sent() {
    guarded(this, QStringLiteral("m_calc1"), [this] {
        list_filter f{dates_[2]->date_text(), dates_[3]->date_text(), sent_recipient_->currentText(), -1};
        if (const item_kind* k = kind_of_text(sent_kind_->currentText())) f.kind = k->code;
        sent_rows_ = store_.sent(f);
        fill_archive(sent_, sent_rows_, true);
    });
}

// The view is a local object that ends with this call, so it is shown as a dialog; open_row relies
// on this too, recording a kind 7 message as seen after the text was shown.
void payam::show_text(const QString& text) {
    message_view view(this);
    // The texts break their parts with carriage returns, which a label does not break at: each
    // becomes a line break, so the answer stands below the original instead of running into it.
    QString shown = text;
    // The pair is replaced before the single return: "a\r\nb\rc" becomes "a\nb\nc", whereas the
    // other order would leave two breaks after "a".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    view.label()->setText(shown);
    show_form(&view, form_kind::dialog);
}

namespace {

// Opens the screen of a kind through the registry, handing the cartable's row over; a screen
// not built yet shows the standard notice.
void open_item_screen(QWidget* owner, const item_kind& k, const cartable_link::item& item) {
    // A kind without a screen name opens nothing and gives no notice.
    if (k.screen.isEmpty()) return;
    // Tested before the row is handed over, so a missing screen leaves no row waiting for some
    // later one.
    if (!screen_registry::has(k.screen)) {
        active_prompts().notice(owner, u("صفحه «") + k.text + u("» هنوز در دسترس نيست"));
        return;
    }
    // Has to precede the opening, since a new screen picks the row up while it is being opened.
    cartable_link::hand_over(item);
    // The kind is captured by reference and may be a caller's local copy, as with letters, so the
    // factory may run only during this call.
    open_screen(k.screen, [&k] { return screen_registry::create(k.screen); });
    // A screen that was open already keeps its document; the row is not left for another.
    cartable_link::take(k.code);
}

}  // namespace

// Opens an item to answer along one of two paths. A review kind has its document checked and its
// screen opened, and the row stays unmarked until the answer arrives through mark_answered. Among
// the rest, kinds 0, 7 and 9 are marked as seen at once, while the others just open a screen.
void payam::open_row(bool substitute, int r) {
    widgets::data_grid* grid = substitute ? substitute_ : received_;
    if (r < 0 || r >= grid->row_count()) return;
    guarded(this, QStringLiteral("run"), [this, grid, substitute, r] {
        const inbox_row row = row_of(grid, r);
        // A row already answered or seen does not open again; it stays closed until a reload
        // brings it back without an answer.
        if (!row.pasokh.isEmpty()) return;
        // Read once, from the server's clock, so the referral and its message carry the same time.
        const QString stamp = server_now_jalali(*store_.context().conn).trimmed();
        const int code = code_of(row.no);
        const item_kind* k = kind_of(code);
        if (!k) return;
        cartable_link::item item{row.serial, row.sanad, row.radif, code, k->text, row.mozoh, row.faras, true, substitute};
        if (k->review) {
            if (row.sanad == 0) return;
            // Checked before anything opens: a document that no longer exists ends in a refusal
            // naming its number, and the row keeps its state.
            if (!store_.document_exists(*k, row.sanad))
                throw refusal(k->missing_text + QStringLiteral("\r\r") + k->missing_label + QString::number(row.sanad));
            open_item_screen(this, *k, item);
            return;
        }
        // Marks the item in the store and on the list. The cell is written even when the store
        // reports that it did not take the mark, so the row turns red and cannot be opened a
        // second time. The result tells the caller whether this call made the mark.
        auto seen = [&] {
            const bool took = store_.mark_seen(row.serial, stamp);
            grid->set_text(r, QStringLiteral("pasokh"), seen_text());
            return took;
        };
        switch (code) {
        case 0:
            seen();
            show_text(message_text(0, substitute, row, {}));
            break;
        case 7: {
            // The referral is marked only with the item: one answered meanwhile keeps its answer.
            const bool took = seen();
            show_text(message_text(7, substitute, row, store_.stored_message(row.sanad)));
            if (took) store_.message_seen(row.sanad, row.serial, stamp, row.faras);
            break;
        }
        case 9:
            // Leaves before marking, so an item of this kind stays open for the colleague it was
            // sent to.
            if (substitute) return;
            seen();
            active_prompts().notice(this, u(" رويت شد "));
            break;
        case 3:
            // The status chooses between two letter screens, "1" for the first and "2" for the
            // second; with another status nothing opens. The kind is copied because its screen
            // name is changed for this one opening and the shared entry must stay as it is.
            if (row.status == u"1" || row.status == u"2") {
                item_kind letter = *k;
                letter.screen = row.status == u"1" ? QStringLiteral("dabir_auto_sanad_nameh_int_arja")
                                                   : QStringLiteral("dabir_auto_sanad_nameh_int_copy");
                open_item_screen(this, letter, item);
            }
            break;
        // The remaining kinds are not marked here, neither in the store nor on the list.
        default: open_item_screen(this, *k, item); break;
        }
    });
}

// Opens the current row of an archive list from the kept vector, as the grid holds neither serial
// nor document number. Unlike open_row it writes nothing back and does not ask whether the
// document still exists.
void payam::open_archive(bool sent) {
    widgets::data_grid* grid = sent ? sent_ : answered_;
    const std::vector<inbox_row>& rows = sent ? sent_rows_ : answered_rows_;
    const int r = grid->current_row();
    if (rows.empty() || r < 0 || r >= int(rows.size())) return;
    // The vector is captured by reference, which holds because it is a member and not a local
    // copy.
    guarded(this, sent ? QStringLiteral("msanad1") : QStringLiteral("msanad"), [this, &rows, r] {
        const inbox_row& row = rows[size_t(r)];
        const int code = code_of(kind_display(row.no, false));
        const item_kind* k = kind_of(code);
        // Rows with these codes, and those of unknown kind, do not open from the archive; the
        // button then does nothing.
        if (!k || code == 8 || code == 9 || code == 20 || code == 23 || code >= 28) return;
        // From the archive lists the document only shows, with the answer given: no check, no
        // mark, no new answer.
        cartable_link::item item{row.serial, row.sanad, row.radif, code, k->text, row.mozoh, row.faras,
                                 false,      false,     row.pasokh.trimmed()};
        if (code == 0) {
            // Shows the answer alone, without the action text that message_text adds for an item
            // in the user's own list.
            show_text(u("پاسخ داده شده") + QStringLiteral("\r\r") + row.pasokh2.trimmed());
        } else if (code == 7) {
            show_text(message_text(7, false, row, store_.stored_message(row.sanad)));
        } else if (code == 3) {
            if (row.status != u"1" && row.status != u"2") return;
            item_kind letter = *k;
            letter.screen = row.status == u"1" ? QStringLiteral("dabir_auto_sanad_nameh_int_arja")
                                               : QStringLiteral("dabir_auto_sanad_nameh_int_copy");
            open_item_screen(this, letter, item);
        } else {
            open_item_screen(this, *k, item);
        }
    });
}

// Removes one sent item after a confirmation. The current row is read only once the user has
// agreed, and its record is copied because fill_sent replaces the vector at the end.
void payam::withdraw() {
    guarded(this, QStringLiteral("m_delete"), [this] {
        if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ..... ادامه "))) return;
        const int r = sent_->current_row();
        if (sent_rows_.empty() || r < 0 || r >= int(sent_rows_.size())) return;
        const inbox_row row = sent_rows_[size_t(r)];
        // The answer as stored now: an item answered since the list was filled is kept.
        const std::optional<QString> answer = store_.stored_answer(row.serial);
        // Either source is enough to refuse: the answer known when the list was filled or the one
        // stored now. The exception also skips the refill, so the list stays as it was.
        if (!row.pasokh.isEmpty() || (answer && !answer->isEmpty()))
            throw refusal(u(" ارجاع داراي پاسخ ميباشد .... حذف امكان پذير نيست "));
        // An empty optional passes the test above but stops here, so withdraw in the store is
        // called only for an item whose stored answer was read and found empty.
        const bool gone = answer && store_.withdraw(row.serial, row.no);
        if (gone) active_prompts().notice(this, u(" حذف شد "));
        // Runs whether or not something was removed, so the list again matches the store and the
        // current filter.
        fill_sent();
    });
}

// Called through the listener with the serial of the answered item. It changes only the list, not
// the store, and the text it writes both colours the row red and makes open_row ignore it from
// then on.
void payam::mark_answered(qint64 inbox, const QString& answer) {
    // The answer shows on the list the cartable stands on when that list holds the items to
    // answer, on the answered item's own row: the user may have moved on while the review was
    // open, and an answer shown on another row would keep that item from being opened.
    const int tab = tabs_->currentIndex();
    // On another tab the answer is not shown; a later reload of the list reads the state from the
    // store.
    if (tab != received_tab && tab != substitute_tab) return;
    widgets::data_grid* g = tab == substitute_tab ? substitute_ : received_;
    // The serial is compared, not the current row. If item 512 is answered while the user stands
    // on 530, the row of 512 receives the text and 530 can still be opened; if no row has that
    // serial, nothing changes.
    for (int r = 0; r < g->row_count(); ++r)
        if (g->text(r, QStringLiteral("serial")).toLongLong() == inbox) g->set_text(r, QStringLiteral("pasokh"), answer);
}

}  // namespace office
