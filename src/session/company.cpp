#include "session/company.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "library/field_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "session/session_prompts.h"
#include "session/session_widgets.h"

namespace session {

namespace {

struct field_spec {
    const char* name;
    const char* label;
    int max_length;
    int page;
};

const field_spec field_specs[] = {
    {"mserial", "كد شركت", 10, 0},
    {"Mname", "نام شركت", 50, 0},
    {"mattach", "ملاحظات", 500, 0},
    {"mdescription1", "شرح 1 ", 50, 0},
    {"mdescription2", "شرح 2 ", 50, 0},
    {"mdescription3", "شرح 3 ", 50, 0},
    {"marm", "نام و محل فايل آرم شركت", 50, 0},
    {"MECONOMY", "شماره اقتصادي", 50, 2},
    {"mshenaseh", "شناسه ملي", 50, 2},
    {"MACTIVITY", "نوع فعاليت", 50, 2},
    {"MADDRESS", "آدرس", 100, 2},
    {"MSABAT", "شماره ثبت", 50, 2},
    {"MTEL", "تلفن", 50, 2},
    {"mfax", "فاكس", 50, 2},
    {"mpost", "كد پستي", 50, 2},
    {"mostan", "استان", 50, 2},
    {"mcityastan", "شهرستان", 50, 2},
    {"mcity", "شهر", 50, 2},
    {"mnagash", "کد نقش", 20, 2},
};

const std::pair<const char*, const char*> button_specs[] = {
    {"m_first", "اولين"}, {"m_pre", "قبلي"},     {"m_next", "بعدي"},    {"m_last", "آخرين"},
    {"m_append", "جديد"}, {"m_update", "ذخيره"}, {"m_cancel", "برگشت"}, {"m_delete", "حذف"},
};

// Which control shows which column of the company row.
const field_binding<company_record>& company_fields() {
    static const auto b = field_binding<company_record>()
                              .integer(QStringLiteral("mserial"), &company_record::serial)
                              .text(QStringLiteral("Mname"), &company_record::name)
                              .text(QStringLiteral("mattach"), &company_record::attach)
                              .text(QStringLiteral("mdescription1"), &company_record::description1)
                              .text(QStringLiteral("mdescription2"), &company_record::description2)
                              .text(QStringLiteral("mdescription3"), &company_record::description3)
                              .text(QStringLiteral("marm"), &company_record::arm)
                              .text(QStringLiteral("MECONOMY"), &company_record::economy)
                              .text(QStringLiteral("mshenaseh"), &company_record::shenaseh)
                              .text(QStringLiteral("MACTIVITY"), &company_record::activity)
                              .text(QStringLiteral("MADDRESS"), &company_record::address)
                              .text(QStringLiteral("MSABAT"), &company_record::sabat)
                              .text(QStringLiteral("MTEL"), &company_record::tel)
                              .text(QStringLiteral("mfax"), &company_record::fax)
                              .text(QStringLiteral("mpost"), &company_record::post)
                              .text(QStringLiteral("mostan"), &company_record::ostan)
                              .text(QStringLiteral("mcityastan"), &company_record::cityastan)
                              .text(QStringLiteral("mcity"), &company_record::city)
                              .text(QStringLiteral("mnagash"), &company_record::nagash);
    return b;
}

}  // namespace

company::company(session_state& state, bool first_run, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("company"));
    setWindowTitle(QStringLiteral("تعريف موسسه / شركت & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    refused_ = !first_run && !state_.has_right(QStringLiteral("MENU_AMKAN_COMPANYS"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    QFormLayout* forms[3] = {new QFormLayout, nullptr, new QFormLayout};
    for (const field_spec& f : field_specs) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(f.name));
        e->setMaxLength(f.max_length);
        forms[f.page]->addRow(QString::fromUtf8(f.label), e);
        fields_.insert(QLatin1String(f.name), e);
    }
    fields_.value(QStringLiteral("mserial"))->setReadOnly(true);
    OLD_NAME = new QLineEdit(this);
    OLD_NAME->setObjectName(QStringLiteral("OLD_NAME"));
    OLD_NAME->hide();
    auto* page0 = new QVBoxLayout(pages[0]);
    page0->addLayout(forms[0]);
    auto* row = new QHBoxLayout;
    for (const auto& [name, tip] : button_specs) {
        auto* b = new QPushButton(QString::fromUtf8(tip), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons_.insert(QLatin1String(name), b);
    }
    auto* help = new QPushButton(QStringLiteral("راهنما"), this);
    help->setObjectName(QStringLiteral("help"));
    help->setToolTip(QStringLiteral("راهنماي نرم افزار"));
    help->setAutoDefault(false);
    row->addWidget(help);
    page0->addLayout(row);
    SSDBGrid1 = new QTableWidget(0, 2, pages[1]);
    SSDBGrid1->setObjectName(QStringLiteral("SSDBGrid1"));
    SSDBGrid1->setHorizontalHeaderLabels({QStringLiteral("نام شركت"), QStringLiteral("كد شركت")});
    SSDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    (new QVBoxLayout(pages[1]))->addWidget(SSDBGrid1);
    pages[2]->setLayout(forms[2]);
    SSTab1->addTab(pages[0], QStringLiteral("ورود اطلاعات"));
    SSTab1->addTab(pages[1], QStringLiteral("ليست شركتها"));
    SSTab1->addTab(pages[2], QStringLiteral("اطلاعات تكميلي"));
    (new QVBoxLayout(this))->addWidget(SSTab1);

    connect(buttons_.value(QStringLiteral("m_first")), &QPushButton::clicked, this, &company::m_first);
    connect(buttons_.value(QStringLiteral("m_pre")), &QPushButton::clicked, this, &company::m_pre);
    connect(buttons_.value(QStringLiteral("m_next")), &QPushButton::clicked, this, &company::m_next);
    connect(buttons_.value(QStringLiteral("m_last")), &QPushButton::clicked, this, &company::m_last);
    connect(buttons_.value(QStringLiteral("m_append")), &QPushButton::clicked, this, &company::m_append);
    connect(buttons_.value(QStringLiteral("m_update")), &QPushButton::clicked, this, &company::m_update);
    connect(buttons_.value(QStringLiteral("m_cancel")), &QPushButton::clicked, this, &company::m_cancel);
    connect(buttons_.value(QStringLiteral("m_delete")), &QPushButton::clicked, this, &company::m_delete);
    connect(SSTab1, &QTabWidget::currentChanged, this, &company::tab_changed);
    connect(help, &QPushButton::clicked, this, [this] {
        open_help(this, state_, QStringLiteral("تعريف موسسه / شركت & امكانات"), QStringLiteral("company"));
    });
    if (!refused_ && state_.conn) {
        guarded(this, QStringLiteral("load"), [this] { load(); });
    }
}

void company::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (refused_) {
        active_prompts().message(this, no_right_message());
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void company::load() {
    fill_grid();
    if (const auto last = company_store::last_serial(*state_.conn)) {
        mode_ = 0;
        show_company(*last);
    } else {
        empty_screen();
    }
    SSTab1->setCurrentIndex(0);
}

void company::fill_grid() {
    const auto list = company_store::list(*state_.conn);
    SSDBGrid1->setRowCount(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        SSDBGrid1->setItem(i, 0, new QTableWidgetItem(list[i].name));
        SSDBGrid1->setItem(i, 1, new QTableWidgetItem(QString::number(list[i].serial)));
    }
}

void company::show_company(int serial) {
    const auto c = company_store::load(*state_.conn, serial);
    if (!c) {
        empty_screen();
        return;
    }
    set_fields_enabled(true);
    company_fields().load(this, *c);
    OLD_NAME->setText(c->name);
    shown_ = c->serial;
    set_browse_buttons(true);
}

void company::empty_screen() {
    company_fields().clear(this);
    OLD_NAME->clear();
    set_fields_enabled(false);
    for (QPushButton* b : std::as_const(buttons_)) b->setEnabled(false);
    buttons_.value(QStringLiteral("m_append"))->setEnabled(true);
    shown_ = 0;
}

void company::set_fields_enabled(bool on) {
    for (QLineEdit* e : std::as_const(fields_)) e->setEnabled(on);
}

void company::set_browse_buttons(bool on) {
    for (const char* n : {"m_first", "m_pre", "m_next", "m_last", "m_delete", "m_append"})
        buttons_.value(QLatin1String(n))->setEnabled(on);
    buttons_.value(QStringLiteral("m_cancel"))->setEnabled(!on);
    buttons_.value(QStringLiteral("m_update"))->setEnabled(true);
}

company_record company::read_fields() {
    company_record c;
    company_fields().read(this, c);
    return c;
}

void company::m_append() {
    mode_ = 1;
    company_fields().clear(this);
    set_fields_enabled(true);
    set_browse_buttons(false);
    SSTab1->setCurrentIndex(0);
    fields_.value(QStringLiteral("Mname"))->setFocus();
}

void company::m_cancel() {
    mode_ = 0;
    guarded(this, QStringLiteral("m_cancel"), [&] {
        if (shown_ && company_store::load(*state_.conn, shown_))
            show_company(shown_);
        else
            empty_screen();
    });
}

void company::m_update() {
    guarded(this, QStringLiteral("m_update"), [&] {
        db::connection& conn = *state_.conn;
        QLineEdit* name = fields_.value(QStringLiteral("Mname"));
        if (name->text().trimmed().isEmpty()) throw refusal(company_store::name_missing_message(), name->objectName());
        if (mode_ == 0) {
            const QString usage = company_store::usage_message(conn, shown_);
            if (!usage.isEmpty()) {
                active_prompts().message(this, usage);
                if (!active_prompts().yes_no(
                        this, QStringLiteral("كد شركت داراي سابقه ثبت ميباشد امكان تغيير نام شركت وجود ندارد") +
                                  QLatin1Char('\n') +
                                  QStringLiteral("در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد")))
                    return;
                fields_.value(QStringLiteral("mserial"))->setText(QString::number(shown_));
                name->setText(OLD_NAME->text());
            }
        }
        if ((mode_ == 1 || name->text().trimmed() != OLD_NAME->text().trimmed()) &&
            company_store::name_taken(conn, name->text()))
            throw refusal(company_store::name_repeated_message(), name->objectName());
        int next = company_store::next_serial(conn);
        if (mode_ == 1) {
            fields_.value(QStringLiteral("mserial"))->setText(QString::number(next));
        } else if (next <= shown_) {
            if (!active_prompts().yes_no(this,
                                         QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات "
                                                        "روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
                return;
            next = company_store::next_serial(conn);
            fields_.value(QStringLiteral("mserial"))->setText(QString::number(next));
            mode_ = 1;
        }
        const company_record c = read_fields();
        const int saved = company_store::save(conn, c, mode_ == 1, actor());
        fill_grid();
        mode_ = 0;
        show_company(saved);
        buttons_.value(QStringLiteral("m_append"))->setFocus();
        SSTab1->setEnabled(true);
        active_prompts().notice(this, QStringLiteral("ذخيره شد"));
    });
}

void company::m_delete() {
    guarded(this, QStringLiteral("m_delete"), [&] {
        db::connection& conn = *state_.conn;
        const QString usage = company_store::usage_message(conn, shown_);
        if (!usage.isEmpty()) {
            active_prompts().message(this, usage);
            return;
        }
        if (!active_prompts().yes_no(this, QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه"))) return;
        const int deleted = shown_;
        company_store::remove(conn, deleted, actor());
        fill_grid();
        if (const auto next = company_store::serial_after(conn, deleted)) {
            show_company(*next);
        } else if (const auto last = company_store::last_serial(conn)) {
            show_company(*last);
        } else {
            empty_screen();
            return;
        }
        active_prompts().notice(this, QStringLiteral("حذف شد"));
    });
}

void company::m_first() {
    guarded(this, QStringLiteral("m_first"), [&] {
        if (const auto s = company_store::first_serial(*state_.conn))
            show_company(*s);
        else
            empty_screen();
    });
}

void company::m_last() {
    guarded(this, QStringLiteral("m_last"), [&] {
        if (const auto s = company_store::last_serial(*state_.conn))
            show_company(*s);
        else
            empty_screen();
    });
}

void company::m_next() {
    guarded(this, QStringLiteral("m_next"), [&] {
        if (const auto s = company_store::serial_after(*state_.conn, shown_))
            show_company(*s);
        else
            m_last();
    });
}

void company::m_pre() {
    guarded(this, QStringLiteral("m_pre"), [&] {
        if (const auto s = company_store::serial_before(*state_.conn, shown_))
            show_company(*s);
        else
            m_first();
    });
}

void company::tab_changed(int index) {
    const int previous = last_tab_;
    last_tab_ = index;
    if (mode_ == 1 && index != 0) {
        SSTab1->setCurrentIndex(0);
        return;
    }
    guarded(this, QStringLiteral("SSTab1"), [&] {
        if (index == 1) {
            fill_grid();
            for (int r = 0; r < SSDBGrid1->rowCount(); ++r)
                if (SSDBGrid1->item(r, 1)->text().toInt() == shown_) SSDBGrid1->selectRow(r);
        } else if (index == 0 && previous == 1 && SSDBGrid1->currentRow() >= 0) {
            show_company(SSDBGrid1->item(SSDBGrid1->currentRow(), 1)->text().toInt());
        }
    });
}

}  // namespace session
