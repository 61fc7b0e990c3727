/*
 * Builds a small right-to-left dialog with one radio button per variant and leaves the user's
 * choice in the shell session, not in a return value. A table of fixed descriptions supplies the
 * window name, caption, options and optional line limit, and the constructor turns one of them
 * into widgets. Confirm first checks the limit against the caller's line counter, then stores the
 * 1-based option position and accepts. Cancel stores 0 and rejects.
 */
#include "printing/sale_variant_chooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "shell/shell_state.h"

namespace printing {

namespace {

// The limit is the largest count that still prints, one less than the entry's `refuse_from`: with
// 10 and `too_many(9)`, nine lines pass and ten are refused as more than 9.
QString too_many(int limit) {
    return QStringLiteral(" تعداد رديفهاي سند فاکتور فروش بيش از %1 رديف ميباشد ").arg(limit) + QStringLiteral("\r\r") +
           QStringLiteral(" امکان چاپ آن وجود ندارد ");
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<sale_variant_chooser::variant>& sale_variant_chooser::all() {
    static const QString both = QStringLiteral(" فرم چاپي فاکتور و پيش فاکتور فروش & فروش ");
    static const QString sale = QStringLiteral(" فرم چاپي فاکتور فروش & فروش ");
    static const QString plain = QStringLiteral(" فرم چاپي فاکتور & فروش ");
    static const QStringList kinds = {QStringLiteral(" نوع اول"), QStringLiteral(" نوع دوم"), QStringLiteral(" نوع سوم")};
    // Option order is part of the contract: confirm stores the position, so reordering an entry's
    // options changes the number each one yields. A 0 with an empty refusal means no line limit.
    static const std::vector<variant> list = {
        {QStringLiteral("sale_quvan_report"),
         both,
         {QStringLiteral(" کالا و خدمات"), QStringLiteral("قرارداد نوع 1"), QStringLiteral("قرارداد نوع 2"),
          QStringLiteral("چند صفحه اي")},
         0,
         {}},
        {QStringLiteral("sale_alvena_report"),
         both,
         {QStringLiteral(" رسمي"), QStringLiteral(" رسمي با بارکد"), QStringLiteral(" رسمي با کد بين المللي")},
         0,
         {}},
        {QStringLiteral("sale_teksil_report"),
         both,
         {QStringLiteral("نوع اول"), QStringLiteral("نوع دوم"), QStringLiteral("نوع سوم")},
         0,
         {}},
        {QStringLiteral("sale_henvo_report"),
         sale,
         {QStringLiteral("فاکتور رسمي"), QStringLiteral("فاکتور غير رسمي"), QStringLiteral(" فاکتور رسمي با بارکد ")},
         0,
         {}},
        {QStringLiteral("sale_merto_report"), sale, {QStringLiteral("فاکتور رسمي"), QStringLiteral("فاکتور غير رسمي")}, 0, {}},
        {QStringLiteral("sale_fimra_report"),
         QStringLiteral(" فرم چاپي پيش فاکتور فروش & فروش "),
         {QStringLiteral(" پيش فاکتور شماره 1"), QStringLiteral(" پيش فاکتور شماره 2")},
         0,
         {}},
        {QStringLiteral("sale_dornab_report"), plain, kinds, 10, too_many(9)},
        {QStringLiteral("sale_dornab_report2"), plain, kinds, 8, too_many(7)},
    };
    return list;
}

// `s` is moved from, so the body must read `variant_`. The options list must not be empty, because
// the first button is checked without a test.
sale_variant_chooser::sale_variant_chooser(variant s, std::function<int()> line_count, QWidget* parent)
    : QDialog(parent), variant_(std::move(s)), line_count_(std::move(line_count)) {
    setObjectName(variant_.name);
    setWindowTitle(variant_.caption);
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* fv = new QVBoxLayout(frame);
    for (int i = 0; i < variant_.options.size(); ++i) {
        auto* o = new QRadioButton(variant_.options[i], frame);
        // Numbered from 1 to match the value confirm stores.
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        fv->addWidget(o);
        options_.push_back(o);
    }
    // Radio buttons sharing a parent exclude one another, so from here exactly one is checked.
    options_.front()->setChecked(true);
    v->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    // Picture buttons without captions: the dialogs' confirm and cancel pictures; their words are
    // the tip and the accessible name.
    auto* ok = widgets::list_button(this, "ok", {"ok", 1}, QString(), QStringLiteral("تاييد"));
    ok->setDefault(true);
    auto* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, QString(), QStringLiteral("انصراف"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &sale_variant_chooser::confirm);
    connect(cancel, &QPushButton::clicked, this, &sale_variant_chooser::cancel);
    // Centred across the screen (shifted left by half the zoom's growth), a quarter of the free
    // height down; show_form keeps this placement when it enlarges the dialog.
    place_centred(this, 4);
}

void sale_variant_chooser::confirm() {
    // The counter runs at each click, and only for a variant with a limit; an empty function skips
    // the check. A refusal leaves the dialog open and the session untouched.
    if (variant_.refuse_from > 0 && line_count_ && line_count_() >= variant_.refuse_from) {
        active_prompts().message(this, variant_.refusal);
        return;
    }
    int chosen = 0;
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked()) chosen = int(i) + 1;
    // Stored before `accept()`, so the choice is in place when the dialog finishes; the third
    // option, index 2, gives 3.
    shell_session().sanad_print_variant = chosen;
    accept();
}

void sale_variant_chooser::cancel() {
    shell_session().sanad_print_variant = 0;
    reject();
}

}  // namespace printing
