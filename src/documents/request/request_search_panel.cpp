#include "documents/request/request_search_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "documents/request/request_filter_grid.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "platform/widgets/jalali_date_edit.h"

namespace documents {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The delivery fields in the order of their labels (`mtakmil1` to `mtakmil8`).
const char* const delivery_fields[8] = {"mnum_distribute", "mnum_gomrok", "mdate_distribute", "mcar_driver",
                                        "mnum_barnameh",   "mname_driver", "mno_car",         "mname_barnameh"};
const char* const delivery_captions[8] = {"شماره پخش ",    "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

}  // namespace

request_search_panel::request_search_panel(bool delivery, QWidget* parent, const request_search_words& words)
    : QWidget(parent), delivery_(delivery) {
    auto* panel = new QWidget(this);
    panel->setObjectName(n("SSPanel1"));
    request_filter_grid f(panel);
    auto box = [&](const char* name, bool number) { return f.box(name, number); };
    auto pair = [&](const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
        f.pair(caption, from, to, copy);
    };
    auto single = [&](const QString& caption, QWidget* w) { f.single(caption, w); };
    pair(words.serial, box("mserial1", true), box("mserial2", true), "SSCommand11");
    pair(QStringLiteral("از تاريخ"), f.date("mdate1"), f.date("mdate2"), "SSCommand10");
    persons_ = new QComboBox(panel);
    persons_->setObjectName(n("person_list_vahead1"));
    persons_->setEditable(true);
    single(words.person, persons_);
    units_ = new QComboBox(panel);
    units_->setObjectName(n("mvahead1"));
    units_->setEditable(true);
    single(QStringLiteral("واحد"), units_);
    single(QStringLiteral("كالا"), box("mpart_code1", false));
    pair(QStringLiteral("تعداد"), box("mquantity1", true), box("mquantity2", true), "SSCommand12");
    // The goods request's quantity bounds change their form with the focus.
    if (delivery)
        for (const char* q : {"mquantity1", "mquantity2"}) use_whole_number_form(panel->findChild<QLineEdit*>(n(q)));
    single(QStringLiteral("مرکز"), box("center_list1", false));
    single(QStringLiteral("پروژه"), box("projeh_list1", false));
    single(QStringLiteral("قرارداد"), box("mgharar", false));
    f.single(QString(), box("dish_list1", false))->setObjectName(n("Label_no_zarf"));
    // The goods request's form names the attribute pair's button SSCommand18, the purchase
    // request's SSCommand6.
    f.pair(QString(), box("mdish1", false), box("mdish2", false), delivery ? "SSCommand18" : "SSCommand6")
        ->setObjectName(n("Label_zarf"));
    auto* remark = box("mattach1", false);
    connect(remark, &QLineEdit::editingFinished, remark, [remark] {
        if (!is_safe_text(remark->text())) remark->setFocus();
    });
    single(QStringLiteral("ملاحظات"), remark);
    if (delivery) {
        for (int i = 0; i < 8; ++i) {
            const QByteArray name = QByteArray(delivery_fields[i]) + "1";
            QLineEdit* field = i == 2 ? f.date(name.constData()) : box(name.constData(), false);
            f.single(QString::fromUtf8(delivery_captions[i]), field)
                ->setObjectName(QStringLiteral("mtakmil%1").arg(i + 1) + QLatin1Char('1'));
        }
    }
    std::tie(calc_, undo_) = lay_out_search_page(this, panel);
}

void request_search_panel::set_lists(const QStringList& persons, const QStringList& units, bool controlled) {
    persons_->clear();
    units_->clear();
    persons_->addItems(persons);
    units_->addItems(units);
    persons_->setCurrentIndex(controlled ? 0 : -1);
    units_->setCurrentIndex(controlled ? 0 : -1);
    // A typed requester or unit must be the item the list stands on.
    require_current_item(persons_, this);
    require_current_item(units_, this);
}

void request_search_panel::set_attribute_captions(const QString& dish_name, const QString& dish_name2) {
    findChild<QLabel*>(n("Label_no_zarf"))->setText(dish_name);
    findChild<QLabel*>(n("Label_zarf"))->setText(dish_name2);
}

QString request_search_panel::text(const char* name) const {
    if (auto* d = findChild<widgets::jalali_date_edit*>(n(name))) return d->date_text();
    if (auto* b = findChild<QLineEdit*>(n(name))) return b->text();
    return {};
}

goods_request_filter request_search_panel::filter(bool controlled) const {
    // Under the control the search names the controlled unit and requester.
    if (controlled && units_->currentText().trimmed().isEmpty())
        throw refusal(QStringLiteral(" واحد مشخص نشده است ..... واحد بايد مشخص گردد "), n("mvahead1"));
    if (controlled && persons_->currentText().trimmed().isEmpty())
        throw refusal(delivery_ ? QStringLiteral(" شخص درخواست کننده مشخص نشده است ..... واحد بايد مشخص گردد ")
                                : QStringLiteral(" نام پرسنل مشخص نشده است ..... واحد بايد مشخص گردد "),
                      n("person_list_vahead1"));
    goods_request_filter f;
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = text("mdate1");
    f.date_to = text("mdate2");
    f.name_person = persons_->currentText();
    f.vahead = units_->currentText();
    f.part = text("mpart_code1");
    f.quantity_from = whole_quantity_bound(text("mquantity1"));
    f.quantity_to = whole_quantity_bound(text("mquantity2"));
    f.attach = text("mattach1");
    f.center = text("center_list1");
    f.projeh = text("projeh_list1");
    f.gharar = text("mgharar");
    f.dish_serial_from = text("mdish1");
    f.dish_serial_to = text("mdish2");
    f.dish = text("dish_list1");
    f.num_distribute = text("mnum_distribute1");
    f.num_gomrok = text("mnum_gomrok1");
    f.date_distribute = text("mdate_distribute1");
    f.car_driver = text("mcar_driver1");
    f.num_barnameh = text("mnum_barnameh1");
    f.name_driver = text("mname_driver1");
    f.no_car = text("mno_car1");
    f.name_barnameh = text("mname_barnameh1");
    return f;
}

void request_search_panel::clear(bool controlled, bool keep_attributes) {
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        const QString name = b->objectName();
        // The attribute fields keep their values when asked to.
        if (name.isEmpty() || (keep_attributes && (name == u"dish_list1" || name == u"mdish1" || name == u"mdish2")))
            continue;
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    for (QComboBox* combo : {persons_, units_}) {
        combo->setCurrentIndex(controlled ? 0 : -1);
        if (!controlled) combo->setEditText(QString());
    }
}

}  // namespace documents
