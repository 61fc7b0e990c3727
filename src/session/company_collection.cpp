#include "session/company_collection.h"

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

#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "session/company_store.h"
#include "session/login_rules.h"
#include "session/session_prompts.h"

namespace session {

company_collection::company_collection(session_state& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("company_collection"));
    setWindowTitle(QStringLiteral("تعريف مجموعه شركت & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION")) || !state_.conn;
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page0 = new QWidget;
    auto line = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(max);
        return e;
    };
    mserial = line("mserial", 10);
    mserial->setReadOnly(true);
    mname = line("mname", 30);
    mattach = line("mattach", 1000);
    OLD_NAME = line("OLD_NAME", 30);
    OLD_NAME->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("كد مجموعه"), mserial);
    form->addRow(QStringLiteral("نام مجموعه"), mname);
    form->addRow(QStringLiteral("ملاحظات"), mattach);
    SSDBGrid1 = new QTableWidget(0, 2, this);
    SSDBGrid1->setObjectName(QStringLiteral("SSDBGrid1"));
    SSDBGrid1->setHorizontalHeaderLabels({QStringLiteral("كد شركت"), QStringLiteral("نام شركت")});
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* del = new QPushButton(QStringLiteral("حذف رديف"), this);
    del->setObjectName(QStringLiteral("del_row"));
    auto* v0 = new QVBoxLayout(page0);
    v0->addLayout(form);
    v0->addWidget(SSDBGrid1);
    v0->addWidget(del);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, const char*> specs[] = {
        {"m_first", "اولين"}, {"m_pre", "قبلي"},     {"m_next", "بعدي"},    {"m_last", "آخرين"},
        {"m_append", "جديد"}, {"m_update", "ذخيره"}, {"m_cancel", "برگشت"}, {"m_delete", "حذف"}};
    for (const auto& [name, tip] : specs) {
        auto* b = new QPushButton(QString::fromUtf8(tip), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons_.insert(QLatin1String(name), b);
    }
    v0->addLayout(row);
    auto* page1 = new QWidget;
    SSDBGrid2 = new QTableWidget(0, 2, page1);
    SSDBGrid2->setObjectName(QStringLiteral("SSDBGrid2"));
    SSDBGrid2->setHorizontalHeaderLabels({QStringLiteral("نام مجموعه"), QStringLiteral("كد مجموعه")});
    SSDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(page1))->addWidget(SSDBGrid2);
    SSTab1->addTab(page0, QStringLiteral("ورود اطلاعات"));
    SSTab1->addTab(page1, QStringLiteral("ليست اطلاعات"));
    (new QVBoxLayout(this))->addWidget(SSTab1);

    connect(buttons_.value(QStringLiteral("m_first")), &QPushButton::clicked, this, &company_collection::m_first);
    connect(buttons_.value(QStringLiteral("m_pre")), &QPushButton::clicked, this, &company_collection::m_pre);
    connect(buttons_.value(QStringLiteral("m_next")), &QPushButton::clicked, this, &company_collection::m_next);
    connect(buttons_.value(QStringLiteral("m_last")), &QPushButton::clicked, this, &company_collection::m_last);
    connect(buttons_.value(QStringLiteral("m_append")), &QPushButton::clicked, this, &company_collection::m_append);
    connect(buttons_.value(QStringLiteral("m_update")), &QPushButton::clicked, this, &company_collection::m_update);
    connect(buttons_.value(QStringLiteral("m_cancel")), &QPushButton::clicked, this, &company_collection::m_cancel);
    connect(buttons_.value(QStringLiteral("m_delete")), &QPushButton::clicked, this, &company_collection::m_delete);
    connect(del, &QPushButton::clicked, this, &company_collection::del_row);
    connect(SSDBGrid1, &QTableWidget::cellChanged, this, &company_collection::code_edited);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (mode_ == 1 && index != 0) {
            SSTab1->setCurrentIndex(0);
            return;
        }
        guarded([this, index] {
            if (index == 1) {
                const auto groups = company_group_store::list(*state_.conn);
                SSDBGrid2->setRowCount(int(groups.size()));
                for (int i = 0; i < int(groups.size()); ++i) {
                    SSDBGrid2->setItem(i, 0, new QTableWidgetItem(groups[i].name));
                    SSDBGrid2->setItem(i, 1, new QTableWidgetItem(QString::number(groups[i].serial)));
                    if (groups[i].serial == shown_) SSDBGrid2->selectRow(i);
                }
            } else if (SSDBGrid2->currentRow() >= 0) {
                show_group(SSDBGrid2->item(SSDBGrid2->currentRow(), 1)->text().toInt());
            }
        });
    });
    if (refused_) return;
    guarded([this] {
        mode_ = 0;
        if (const auto last = company_group_store::last_serial(*state_.conn))
            show_group(*last);
        else
            empty_screen();
    });
    apply_edit_right();
}

void company_collection::guarded(const std::function<void()>& action, const char* source) {
    ::guarded(this, QString::fromLatin1(source), action);
}

void company_collection::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (refused_) {
        active_prompts().message(this, no_right_message());
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    apply_edit_right();
}

void company_collection::apply_edit_right() {
    if (state_.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"))) return;
    for (const char* n : {"m_append", "m_update", "m_cancel", "m_delete"})
        buttons_.value(QLatin1String(n))->setEnabled(false);
}

void company_collection::show_group(int serial) {
    const auto g = company_group_store::load(*state_.conn, serial);
    filling_ = true;
    SSDBGrid1->setRowCount(0);
    filling_ = false;
    if (!g) {
        empty_screen();
        return;
    }
    mserial->setText(QString::number(g->serial));
    mname->setText(g->name);
    OLD_NAME->setText(g->name);
    mattach->setText(g->attach);
    shown_ = g->serial;
    filling_ = true;
    for (const auto& [code, name] : g->members) {
        const int r = SSDBGrid1->rowCount();
        SSDBGrid1->insertRow(r);
        SSDBGrid1->setItem(r, 0, new QTableWidgetItem(code));
        SSDBGrid1->setItem(r, 1, new QTableWidgetItem(name));
    }
    filling_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{mserial, mname, mattach}) w->setEnabled(true);
    set_browse_buttons(true);
    apply_edit_right();
}

void company_collection::empty_screen() {
    mserial->setText(QStringLiteral("0"));
    mname->clear();
    mattach->clear();
    OLD_NAME->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mserial, mname, mattach}) w->setEnabled(false);
    for (QPushButton* b : std::as_const(buttons_)) b->setEnabled(false);
    buttons_.value(QStringLiteral("m_append"))->setEnabled(true);
    shown_ = 0;
    apply_edit_right();
}

void company_collection::set_browse_buttons(bool on) {
    for (const char* n : {"m_first", "m_pre", "m_next", "m_last", "m_delete", "m_append"})
        buttons_.value(QLatin1String(n))->setEnabled(on);
    buttons_.value(QStringLiteral("m_cancel"))->setEnabled(!on);
    buttons_.value(QStringLiteral("m_update"))->setEnabled(true);
}

bool company_collection::add_member(int company_code) {
    const auto c = company_store::load(*state_.conn, company_code);
    if (!c) {
        active_prompts().message(this, messages::invalid_code());
        return false;
    }
    filling_ = true;
    const int r = SSDBGrid1->rowCount();
    SSDBGrid1->insertRow(r);
    SSDBGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(c->serial)));
    SSDBGrid1->setItem(r, 1, new QTableWidgetItem(c->name));
    filling_ = false;
    return true;
}

void company_collection::code_edited(int row, int column) {
    if (filling_ || column != 0) return;
    guarded([this, row] {
        QTableWidgetItem* item = SSDBGrid1->item(row, 0);
        const QString code = item ? item->text().trimmed() : QString();
        filling_ = true;
        if (code.isEmpty()) {
            filling_ = false;
            return;
        }
        bool ok = false;
        const int n = code.toInt(&ok);
        const auto c = ok ? company_store::load(*state_.conn, n) : std::nullopt;
        if (!c) {
            item->setText(QString());
            filling_ = false;
            active_prompts().message(this, messages::invalid_code());
            return;
        }
        SSDBGrid1->setItem(row, 1, new QTableWidgetItem(c->name));
        filling_ = false;
    });
}

void company_collection::m_append() {
    filling_ = true;
    SSDBGrid1->setRowCount(0);
    filling_ = false;
    mode_ = 1;
    mserial->clear();
    mname->clear();
    mattach->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mname, mattach}) w->setEnabled(true);
    set_browse_buttons(false);
    SSDBGrid1->setEnabled(true);
    mname->setFocus();
}

void company_collection::m_cancel() {
    guarded([this] {
        mode_ = 0;
        if (shown_ && company_group_store::load(*state_.conn, shown_))
            show_group(shown_);
        else if (const auto last = company_group_store::last_serial(*state_.conn))
            show_group(*last);
        else
            empty_screen();
    });
}

void company_collection::m_update() {
    guarded([this] {
        db::connection& conn = *state_.conn;
        company_group g;
        g.serial = shown_;
        g.name = mname->text();
        g.attach = mattach->text().trimmed();
        for (int r = 0; r < SSDBGrid1->rowCount(); ++r) {
            const auto text = [this, r](int c) {
                return SSDBGrid1->item(r, c) ? SSDBGrid1->item(r, c)->text() : QString();
            };
            g.members.emplace_back(text(0), text(1));
        }
        if (const auto refusal =
                company_group_store::check_save(conn, g, mode_ == 1, OLD_NAME->text(), state_.company)) {
            throw *refusal;
        }
        const int next = company_group_store::next_serial(conn);
        if (mode_ == 0 && next <= shown_) {
            if (!active_prompts().yes_no(this,
                                         QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات "
                                                        "روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
                return;
            mode_ = 1;
        }
        const int saved = company_group_store::save(conn, g, mode_ == 1, actor());
        mode_ = 0;
        show_group(saved);
        buttons_.value(QStringLiteral("m_append"))->setFocus();
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    });
}

void company_collection::m_delete() {
    guarded([this] {
        if (!shown_ || !active_prompts().yes_no(this, QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه"))) return;
        const int deleted = shown_;
        company_group_store::remove(*state_.conn, deleted, actor());
        if (company_group_store::load(*state_.conn, deleted))
            show_group(deleted);
        else if (const auto last = company_group_store::last_serial(*state_.conn))
            show_group(*last);
        else
            empty_screen();
    });
}

void company_collection::m_first() {
    guarded([this] {
        if (const auto s = company_group_store::first_serial(*state_.conn))
            show_group(*s);
        else
            empty_screen();
    });
}

void company_collection::m_last() {
    guarded([this] {
        if (const auto s = company_group_store::last_serial(*state_.conn))
            show_group(*s);
        else
            empty_screen();
    });
}

void company_collection::m_next() {
    guarded([this] {
        if (company_group_store::load(*state_.conn, shown_ + 1))
            show_group(shown_ + 1);
        else
            m_last();
    });
}

void company_collection::m_pre() {
    guarded([this] {
        if (shown_ > 1 && company_group_store::load(*state_.conn, shown_ - 1))
            show_group(shown_ - 1);
        else
            m_first();
    });
}

void company_collection::del_row() {
    const auto selected = SSDBGrid1->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    if (!active_prompts().yes_no(this, QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد"))) return;
    QList<int> rows;
    for (const QModelIndex& i : selected) rows << i.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    filling_ = true;
    for (int r : rows) SSDBGrid1->removeRow(r);
    filling_ = false;
}

}  // namespace session
