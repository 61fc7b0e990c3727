#include "library/help_system_detail.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/error_handler.h"
#include "library/help_system.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/named_controls.h"

help_system_detail::help_system_detail(const QString& shown_topic, db::connection* c, QWidget* parent)
    : QDialog(parent), shown_topic_(shown_topic), conn_(c ? c : current_session().conn) {
    setObjectName(QStringLiteral("help_system_detail"));
    setWindowTitle(QStringLiteral("انتخاب جهت چاپ"));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* grid = new QGridLayout(frame);
    const std::tuple<const char*, const char*, int> boxes[] = {
        {"OMOM", "راهنماي عمومي سيستم", 0},  {"hasab", "حسابداري مالي", 1},
        {"nagad", "كنترل نقدينگي", 2},       {"bojeh", "كنترلهاي مالي", 3},
        {"stock", "انبارداري ", 4},          {"anbar", "حسابداري انبار", 5},
        {"kharid", "خريد و تداركات", 6},     {"SALE", "فروش و حسابداري فروش", 7},
        {"amval", "اموال و دارايي ثابت", 8}, {"dabir", "دبيرخانه و پيگيري مكاتبات", 9},
        {"gharar", "قراردادهاي كاري", 10},   {"monshi", "منشي", 11},
        {"person", "اشخاص تجاري", 12},       {"amkan", "امكانات", 14},
        {"TOLID", "كنترل توليد", 15},        {"hogog", "پرسنلي و حقوق دستمزد", 16}};
    int i = 0;
    for (const auto& [name, caption, area] : boxes) {
        auto* b = widgets::check_box(frame, name, QString::fromUtf8(caption));
        grid->addWidget(b, i / 2, i % 2);
        areas_.emplace_back(b, area);
        ++i;
    }
    one_select_ = new QCheckBox(QStringLiteral("فقط مورد انتخاب شده"), frame);
    one_select_->setObjectName(QStringLiteral("one_select"));
    grid->addWidget(one_select_, i / 2 + 1, 0, 1, 2);
    v->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(widgets::picture_of(widgets::picture::confirm), QString(), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(widgets::picture_of(widgets::picture::cancel), QString(), this);
    cancel->setObjectName(QStringLiteral("ansaraf"));
    auto* key = new QPushButton(this);
    key->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(key);
    v->addLayout(buttons);
    current_session().dialog_result = 0;
    place_centred(this, 2);

    connect(ok, &QPushButton::clicked, this, [this] {
        QVector<help_topic> topics;
        if (run_guarded(objectName(), [&] { topics = chosen_topics(); })) show_help_printout(topics);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(key, &QPushButton::clicked, this, [this] {
        QMessageBox box(QMessageBox::NoIcon, QString(), shown_topic_, QMessageBox::Ok, this);
        box.exec();
    });
}

QVector<help_topic> help_system_detail::chosen_topics() const {
    if (!conn_) return {};
    if (one_select_->isChecked())
        return help_topics_for_print(*conn_, shown_topic_.isEmpty() ? QStringLiteral(" ") : shown_topic_, {});
    QVector<int> areas;
    for (const auto& [box, area] : areas_)
        if (box->isChecked()) areas << area;
    return help_topics_for_print(*conn_, QString(), areas);
}
