#include "masterdata/base_data/seller_control_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace masterdata::base_data {

namespace {
const QStringList flag_columns{QStringLiteral("sale"), QStringLiteral("pish"), QStringLiteral("request"),
                               QStringLiteral("bazar")};
}

seller_control_screen::seller_control_screen(session_state& s, QWidget* parent)
    : QWidget(parent), s_(s), ctx_(master_context::from(s)) {
    setObjectName(QStringLiteral("sale_control_center"));
    setWindowTitle(QStringLiteral("كنترل فروشنده & فروش"));
    setAttribute(Qt::WA_DeleteOnClose);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column(QStringLiteral("carbar"), QStringLiteral("نام كاربر"), 140),
                        widgets::make_column(QStringLiteral("center_name"), QStringLiteral("نام مرکز"), 160),
                        widgets::make_column(QStringLiteral("center"), QString(), 40, false),
                        widgets::make_column(QStringLiteral("sale"), QStringLiteral("كنترل فاكتور فروش"), 100),
                        widgets::make_column(QStringLiteral("pish"), QStringLiteral("كنترل پيش فاكتور"), 100),
                        widgets::make_column(QStringLiteral("request"), QStringLiteral("کنترل درخواست"), 100),
                        widgets::make_column(QStringLiteral("bazar"), QStringLiteral("كنترل بازاريابي"), 100)});
    grid_->set_allow_add_new(true);
    users_ = new widgets::grid_drop_down(this);
    users_->setObjectName(QStringLiteral("carbar_list"));
    users_->set_columns({widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كاربر"), 140)});
    users_->set_value_column(QStringLiteral("name"));
    centres_ = new widgets::grid_drop_down(this);
    centres_->setObjectName(QStringLiteral("list_center"));
    centres_->set_columns({widgets::make_column(QStringLiteral("center_name"), QStringLiteral("نام مركز"), 160),
                           widgets::make_column(QStringLiteral("center_code"), QStringLiteral("کد مرکز"), 60)});
    centres_->set_value_column(QStringLiteral("center_name"));
    yes_no_ = new widgets::grid_drop_down(this);
    yes_no_->set_columns({widgets::make_column(QStringLiteral("v"), QString(), 80)});
    yes_no_->set_value_column(QStringLiteral("v"));
    yes_no_->set_rows(
        db::row_set(QStringList{QStringLiteral("v")}, {{QStringLiteral("دارد")}, {QStringLiteral("ندارد")}}));
    grid_->attach_drop_down(QStringLiteral("carbar"), users_);
    grid_->attach_drop_down(QStringLiteral("center_name"), centres_);
    for (const QString& c : flag_columns) grid_->attach_drop_down(c, yes_no_);
    connect(centres_, &widgets::grid_drop_down::chosen, this, [this](int position) {
        const int row = grid_->current_row();
        if (row < 0) return;
        grid_->set_text(row, QStringLiteral("center_name"),
                        centres_->rows().value_at(position, 0).toString().trimmed());
        grid_->set_text(row, QStringLiteral("center"), centres_->rows().value_at(position, 1).toString().trimmed());
    });
    mactive_ = new QCheckBox(QStringLiteral(" غير فعال گردد"), this);
    mactive_->setObjectName(QStringLiteral("mactive"));
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), this);
    del_row->setObjectName(QStringLiteral("del_row"));
    // Save and close are the first and second pictures of the dialogs' list, without captions or tips.
    auto* command1 = widgets::list_button(this, "Command1", {"ok", 1}, QString());
    auto* command2 = widgets::list_button(this, "Command2", {"ok", 2}, QString());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    buttons->addWidget(del_row);
    buttons->addWidget(mactive_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(760, 420);
    connect(command1, &QPushButton::clicked, this, [this] { save(); });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
    grid_->set_row_selection(true);
    connect(del_row, &QPushButton::clicked, this, [this] {
        if (!prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "))) return;
        // Only the rows chosen whole go; the current cell alone chooses none.
        const QList<int> rows = grid_->chosen_rows();
        for (auto r = rows.crbegin(); r != rows.crend(); ++r) grid_->remove_row(*r);
        // The grid keeps a line to type a new row into.
        if (grid_->row_count() == 0) grid_->add_row(QStringList(7, QString()));
    });
    load();
}

void seller_control_screen::load() {
    // A list that could not be read is never saved over: the save stays off and refuses.
    loaded_ = guarded(this, QStringLiteral("load"), [&] {
        const db::row_set users = company_users(ctx_.c(), ctx_.company);
        std::vector<QVector<QVariant>> names;
        QStringList seen;
        for (int i = 0; i < users.record_count(); ++i) {
            const QString n = users.value_at(i, 1).toString().trimmed();
            if (!seen.contains(n)) names.push_back({n});
            seen << n;
        }
        users_->set_rows(db::row_set(QStringList{QStringLiteral("name")}, names));
        centres_->set_rows(cost_pick_list(ctx_.c(), false, ctx_.company));
        bool off = false;
        grid_->clear_rows();
        for (const seller_control_row& r : seller_control_store(ctx_).load(&off))
            grid_->add_row({r.carbar, r.center_name, r.center, r.sale, r.pish, r.request, r.bazar});
        mactive_->setChecked(off);
        grid_->add_row(QStringList(7, QString()));
        seen_ = seller_control_store(ctx_).fingerprint();
    });
    if (auto* save = findChild<QPushButton*>(QStringLiteral("Command1"))) save->setEnabled(loaded_);
}

std::vector<seller_control_row> seller_control_screen::grid_rows() const {
    std::vector<seller_control_row> out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        auto t = [&](const char* c) { return grid_->text(r, QString::fromLatin1(c)); };
        seller_control_row row{t("carbar"), t("center_name"), t("center"), t("sale"),
                               t("pish"),   t("request"),     t("bazar")};
        const bool blank = row.carbar.trimmed().isEmpty() && row.center_name.trimmed().isEmpty() &&
                           row.sale.isEmpty() && row.pish.isEmpty() && row.request.isEmpty() && row.bazar.isEmpty();
        if (blank && r == grid_->row_count() - 1) continue;  // the empty line kept for new entries
        out.push_back(row);
    }
    return out;
}

bool seller_control_screen::save() {
    if (!loaded_) return false;
    QString refusal;
    try {
        refusal = seller_control_store(ctx_).submit(grid_rows(), mactive_->isChecked(), seen_);
        if (refusal == changed_meanwhile_refusal()) {
            refusal.clear();
            if (!prompts().yes_no(this, changed_meanwhile_refusal())) return false;
            refusal = seller_control_store(ctx_).submit(grid_rows(), mactive_->isChecked());
        }
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("Command1"));
        return false;
    }
    if (!refusal.isEmpty()) {
        prompts().message(this, refusal);
        return false;
    }
    try {
        seen_ = seller_control_store(ctx_).fingerprint();
    } catch (...) {
        seen_.clear();
    }
    prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return true;
}

}  // namespace masterdata::base_data
