#include "purchase/kharid_request_view.h"

#include "purchase/kharid_invoice_queries.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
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
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "stock/request_cells.h"

namespace purchase {

using stock::cartable_context;
using stock::referral_answer;
using stock::referred_kind;

namespace {

widgets::grid_column document_column(const QString& name, const QString& caption, const QString& format, int width) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.format = format;
    c.width = width;
    return c;
}

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString empty_date = QStringLiteral("    /  /  ");

QLineEdit* locked_box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(n(name));
    b->setReadOnly(true);
    return b;
}

// A quantity as a cell shows it: empty for zero.
}  // namespace

kharid_request_view::kharid_request_view(session_state& session, qint64 serial, std::optional<cartable_link::item> item,
                                       QWidget* parent)
    : QWidget(parent), session_(session), item_(std::move(item)) {
    setObjectName(n("kharid_request_view"));
    setWindowTitle(QStringLiteral("تاييد درخواست خريد & خريد "));
    setLayoutDirection(Qt::RightToLeft);
    build();
    if (!session_.layout_report_folder.isEmpty()) {
        const QString path = QDir(session_.layout_report_folder).filePath(objectName() + QStringLiteral(".grd"));
        // A saved layout that no longer loads is replaced by the designed one.
        if (!QFileInfo::exists(path) || !lines_->load_layout(path).ok) lines_->save_layout(path);
    }
    sum_quantity_->setText(QStringLiteral("0"));
    if (!session_.conn) return;
    guarded(this, objectName(), [&] {
        kharid_request_store store(kharid_request_context::from(session_));
        swap(store.load(serial));
        referrals_->clear_rows();
        for (const stock::warehouse_referral& r : store.referrals(shown_))
            referrals_->add_row({r.faras, r.date, r.arja, r.pasokh, r.return_date, r.sound,
                                 r.ok ? QStringLiteral("*") : QString(), r.not_ok ? QStringLiteral("*") : QString()});
    });
    // The answer may be sent only when the screen was opened from the cartable item about this
    // request, on a list of items to answer.
    m_save_->setEnabled(item_ && item_->answerable && item_->document == shown_ && shown_ != 0);
}

void kharid_request_view::build() {
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    outer->addWidget(tabs);
    auto* entry = new QWidget(tabs);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    auto* page = new QVBoxLayout(entry);

    auto* head = new QGridLayout;
    page->addLayout(head);
    mserial_ = locked_box(entry, "mserial");
    mdate_ = locked_box(entry, "MDATE");
    mperson_ = locked_box(entry, "mperson");
    mname_person_ = locked_box(entry, "mname_person");
    mvahead_ = locked_box(entry, "Mvahead");
    head->addWidget(new QLabel(QStringLiteral("شماره"), entry), 0, 0);
    head->addWidget(mserial_, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("تاريخ"), entry), 0, 2);
    head->addWidget(mdate_, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("شخص درخواست كننده"), entry), 1, 0);
    head->addWidget(mname_person_, 1, 1);
    head->addWidget(mperson_, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("واحد درخواست كننده"), entry), 1, 3);
    head->addWidget(mvahead_, 1, 4, 1, 2);
    mbatel_ = new QCheckBox(QStringLiteral("باطل شده"), entry);
    mbatel_->setObjectName(n("mbatel"));
    mbatel_->setEnabled(false);
    head->addWidget(mbatel_, 0, 4);

    // The approval as stored: shown, never changed here.
    auto* frame = new QGroupBox(entry);
    frame->setObjectName(n("Frame1"));
    auto* fl = new QHBoxLayout(frame);
    mtayid_ = new QCheckBox(QStringLiteral("تاييد شد"), frame);
    mtayid_->setObjectName(n("mtayid"));
    mname_person_ok_ = locked_box(frame, "mname_person_ok");
    mtayid_date_ = locked_box(frame, "mtayid_date");
    fl->addWidget(mtayid_);
    fl->addWidget(new QLabel(QStringLiteral("تاييد کننده"), frame));
    fl->addWidget(mname_person_ok_);
    fl->addWidget(new QLabel(QStringLiteral("تاريخ تاييد"), frame));
    fl->addWidget(mtayid_date_);
    frame->setEnabled(false);
    page->addWidget(frame);

    lines_ = new widgets::data_grid(entry);
    lines_->setObjectName(n("SSDBGRID1"));
    lines_->set_columns({document_column(n("part"), QStringLiteral("كد كالا"), {}, 110),
                         document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 240),
                         document_column(n("quantity"), QStringLiteral("تعداد درخواست"), QStringLiteral("###,###.##"), 90),
                         document_column(n("quantity_ok"), QStringLiteral("تعداد تاييد شده"), QStringLiteral("###,###.##"),
                                         90),
                         document_column(n("center"), QStringLiteral("مرکز"), {}, 60),
                         document_column(n("projeh"), QStringLiteral("پروژه"), {}, 60),
                         document_column(n("gharar"), QStringLiteral("قرارداد"), {}, 90),
                         document_column(n("description"), QStringLiteral("توضيحات"), {}, 200)});
    for (const char* c : {"part", "part_name", "quantity", "center", "projeh", "gharar", "description"})
        lines_->set_column_locked(n(c), true);
    lines_->set_key_filter(n("quantity_ok"), [](QChar ch) { return keypress_number_chars(ch.unicode()); });
    connect(lines_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        // The approved quantity holds at most 9 characters.
        if (column == n("quantity_ok") && lines_->text(row, column).size() > 9) {
            active_prompts().message(this, not_in_list_text());
            lines_->set_text(row, column, QString());
        }
    });
    page->addWidget(lines_, 3);

    auto* totals = new QHBoxLayout;
    sum_quantity_ = new QLabel(entry);
    sum_quantity_->setObjectName(n("sum_quantity"));
    sum_quantity_ok_ = new QLabel(entry);
    sum_quantity_ok_->setObjectName(n("sum_quantity_ok"));
    totals->addStretch(1);
    totals->addWidget(sum_quantity_);
    totals->addWidget(sum_quantity_ok_);
    totals->addStretch(2);
    page->addLayout(totals);

    auto* inner = new QTabWidget(entry);
    inner->setObjectName(n("SSTab2"));
    page->addWidget(inner, 2);
    mattach_ = new QPlainTextEdit(inner);
    mattach_->setObjectName(n("mattach"));
    mattach_->setReadOnly(true);
    inner->addTab(mattach_, QStringLiteral("درخواست كننده"));
    referrals_ = new widgets::data_grid(inner);
    referrals_->setObjectName(n("SSDBGrid_auto"));
    referrals_->set_columns({document_column(n("faras"), QStringLiteral("فرستنده"), {}, 120),
                             document_column(n("date"), QStringLiteral("تاريخ ارسال"), {}, 130),
                             document_column(n("arja"), QStringLiteral("گيرنده"), {}, 120),
                             document_column(n("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 220),
                             document_column(n("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 130),
                             document_column(n("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                             document_column(n("ok"), QStringLiteral("تاييد"), {}, 50),
                             document_column(n("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    referrals_->set_read_only(true);
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));

    auto* answer = new QWidget(inner);
    auto* al = new QGridLayout(answer);
    ok_ = new QCheckBox(QStringLiteral("تاييد سند"), answer);
    ok_->setObjectName(n("ok"));
    not_ok_ = new QCheckBox(QStringLiteral("عدم تاييد سند"), answer);
    not_ok_->setObjectName(n("not_ok"));
    mpasokh_ = new QPlainTextEdit(answer);
    mpasokh_->setObjectName(n("mpasokh"));
    m_save_ = new QPushButton(QStringLiteral("ذخيره و خروج"), answer);
    m_save_->setObjectName(n("m_save"));
    al->addWidget(ok_, 0, 0);
    al->addWidget(not_ok_, 0, 1);
    al->addWidget(mpasokh_, 1, 0, 1, 3);
    al->addWidget(m_save_, 2, 0);
    inner->addTab(answer, QStringLiteral("تاييد سند"));
    connect(ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) not_ok_->setChecked(false);
        mpasokh_->setPlainText(stock::answer_for_mark(true, on));
    });
    connect(not_ok_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ok_->setChecked(false);
        mpasokh_->setPlainText(stock::answer_for_mark(false, on));
    });
    connect(mpasokh_, &QPlainTextEdit::textChanged, this, [this] {
        // The answer holds at most 250 characters.
        const QString t = mpasokh_->toPlainText();
        if (t.size() > 250) mpasokh_->setPlainText(t.left(250));
    });
    connect(m_save_, &QPushButton::clicked, this, &kharid_request_view::send_reply);

    // The request's first scanned picture, read when the tab is first chosen for the request.
    auto* pictures = new QWidget(tabs);
    auto* pv = new QVBoxLayout(pictures);
    picture_ = new widgets::picture_panel(pictures);
    picture_->setObjectName(n("ImgEdit1"));
    pv->addWidget(picture_, 1);
    tabs->addTab(pictures, QStringLiteral(" تصوير "));
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, pictures](int) {
        if (tabs->currentWidget() != pictures || !session_.conn || shown_ == picture_serial_) return;
        guarded(this, n("ImgEdit1"), [this] {
            const auto bytes = kharid_request_store(kharid_request_context::from(session_)).picture(shown_);
            picture_->clear();
            if (!bytes) return;
            picture_serial_ = shown_;
            picture_->set_fit(false);
            picture_->set_bytes(*bytes);
        });
    });
    resize(1000, 640);
}

void kharid_request_view::swap(const std::optional<loaded_kharid_request>& loaded) {
    lines_->clear_rows();
    if (!loaded) {
        empty_file();
        show_totals();
        return;
    }
    const kharid_request& r = loaded->request;
    shown_ = r.serial;
    mserial_->setText(QString::number(r.serial));
    mdate_->setText(r.date);
    mperson_->setText(r.person);
    mname_person_->setText(r.name_person);
    mvahead_->setText(r.vahead);
    mbatel_->setChecked(r.batel);
    mtayid_->setChecked(r.tayid);
    mname_person_ok_->setText(r.name_person_ok);
    mtayid_date_->setText(r.tayid_date);
    mattach_->setPlainText(r.attach);
    for (const kharid_request_line& l : r.lines)
        lines_->add_row({l.part, l.part_name, stock::request_cell(l.quantity), stock::request_cell(l.quantity_ok),
                         l.center, l.projeh, l.gharar, l.description});
    show_totals();
}

void kharid_request_view::empty_file() {
    shown_ = 0;
    mdate_->setText(empty_date);
    mserial_->setText(QStringLiteral("0"));
    mattach_->clear();
    mperson_->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mdate_, mserial_, mtayid_, mtayid_date_, mattach_})
        w->setEnabled(false);
}

void kharid_request_view::show_totals() {
    // "###,##0.0#": grouped, at least one and at most two decimals.
    sum_quantity_->setText(lines_->column_sum(n("quantity")).format(1, 2));
    sum_quantity_ok_->setText(lines_->column_sum(n("quantity_ok")).format(1, 2));
}

std::vector<kharid_request_line> kharid_request_view::grid_lines() const {
    std::vector<kharid_request_line> out;
    for (int row = 0; row < lines_->row_count(); ++row) {
        kharid_request_line l;
        l.radif = row + 1;
        l.part = lines_->text(row, n("part")).trimmed();
        const auto q = stock::read_request_cell(lines_->text(row, n("quantity")));
        const auto ok = stock::read_request_cell(lines_->text(row, n("quantity_ok")));
        if (!l.part.isEmpty() && (!q || !ok))
            throw refusal(QStringLiteral("خطا در خط") + QLatin1Char(' ') + QString::number(row + 1) +
                              QStringLiteral("\r") + not_in_list_text(),
                          n("SSDBGRID1"));
        l.quantity = q.value_or(core::quantity());
        l.quantity_ok = ok.value_or(core::quantity());
        l.center = lines_->text(row, n("center")).trimmed();
        l.projeh = lines_->text(row, n("projeh")).trimmed();
        l.gharar = lines_->text(row, n("gharar")).trimmed();
        l.description = lines_->text(row, n("description")).trimmed();
        out.push_back(l);
    }
    return out;
}

// The cartable must still be about this request; the checks leave the screen open for a
// correction, everything else closes it.
void kharid_request_view::send_reply() {
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    const referred_kind kind = kharid_request_referral();
    const std::optional<cartable_context> context =
        item_ ? std::optional<cartable_context>(cartable_context{item_->document, item_->inbox, item_->subject,
                                                                 item_->sender, item_->kind_text, QString(),
                                                                 item_->answerable ? 0 : 1})
              : std::nullopt;
    if (!stock::reply_allowed(context, kind, shown_)) {
        close();
        return;
    }
    const referral_answer a{ok_->isChecked(), not_ok_->isChecked(), mpasokh_->toPlainText()};
    bool refused = false;
    const bool sent = guarded(this, n("m_save"), [&] {
        try {
            kharid_request_store(kharid_request_context::from(session_))
                .answer_referral(shown_, *context, a, a.ok && !a.not_ok ? grid_lines() : std::vector<kharid_request_line>{});
        } catch (const refusal&) {
            refused = true;
            throw;
        }
    });
    if (refused) return;
    // The open cartable marks its row with the answer.
    if (sent) cartable_link::answered(context->inbox, a.text.trimmed().left(500));
    close();
}

void register_kharid_request_view() {
    screen_registry::add_keyed(n("kharid_request_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the request is the one its item is about.
        auto item = cartable_link::take(kharid_request_referral().automation);
        const qint64 serial = item ? item->document : key.toLongLong();
        return new kharid_request_view(current_session(), serial, std::move(item), p);
    });
}

}  // namespace purchase
