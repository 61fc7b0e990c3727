/*
 * Binds the members of a plain record to named controls on a screen and checks the trip both ways:
 * load fills the controls, read parses them back and clear empties them. One shared binding,
 * item_fields, serves most tests, each with its own item_screen and the values of sample_item. The
 * object names given to the controls are the link between screen and binding, so both lists have
 * to agree. Input that does not parse surfaces as a refusal, a wrong control name as
 * std::logic_error.
 */
#include "library/field_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "library/refusal.h"
#include "platform/widgets/amount_edit.h"
#include "platform/widgets/jalali_date_edit.h"
#include "ui_test_support.h"

namespace {

struct item {
    QString code;
    QString note;
    QString unit;
    QString date;
    record_money price;
    record_quantity stock;
    record_rate vat;
    qint64 count = 0;
    int small = 0;
    bool active = false;
};

// One box of every kind the screens use.
struct item_screen : QWidget {
    item_screen() {
        // Setting the parent hands the control to the screen, which deletes it, and lets findChild
        // reach it by name. The result is a plain QWidget, hence the cast for the combo box below.
        auto make = [this](QWidget* w, const char* name) {
            w->setParent(this);
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        make(new QLineEdit, "code");
        make(new QPlainTextEdit, "note");
        auto* unit = static_cast<QComboBox*>(make(new QComboBox, "unit"));
        unit->addItems({QStringLiteral("عدد"), QStringLiteral("كيلو")});
        make(new widgets::jalali_date_edit, "date");
        make(new widgets::amount_edit, "price");
        make(new QLineEdit, "stock");
        make(new QLineEdit, "vat");
        make(new QLineEdit, "count");
        make(new QLineEdit, "small");
        make(new QCheckBox, "active");
    }
    QString text(const char* name) const { return fields::take_text(findChild<QWidget*>(QString::fromLatin1(name))); }
    // Works only for controls that are a QLineEdit; for another kind findChild returns null.
    void type(const char* name, const QString& t) { findChild<QLineEdit*>(QString::fromLatin1(name))->setText(t); }
};

// Built once and shared by the tests. It holds no screen: each load, read or clear is given the
// one to work on.
const field_binding<item>& item_fields() {
    static const auto b = field_binding<item>()
                              .text(QStringLiteral("code"), &item::code)
                              .text(QStringLiteral("note"), &item::note)
                              .text(QStringLiteral("unit"), &item::unit)
                              .date(QStringLiteral("date"), &item::date)
                              .money(QStringLiteral("price"), &item::price)
                              .quantity(QStringLiteral("stock"), &item::stock)
                              .rate(QStringLiteral("vat"), &item::vat, QStringLiteral("##.##"))
                              .integer(QStringLiteral("count"), &item::count, QStringLiteral("###,###"))
                              .integer(QStringLiteral("small"), &item::small)
                              .flag(QStringLiteral("active"), &item::active);
    return b;
}

// Values picked to expose a lossy conversion: the code has leading zeros, the note has two lines,
// and 30 Esfand exists only in a leap year such as 1403.
item sample_item() {
    item i;
    i.code = QStringLiteral("0012");
    i.note = QStringLiteral("سطر اول\nسطر دوم");
    i.unit = QStringLiteral("كيلو");
    i.date = QStringLiteral("1403/12/30");
    // This is 2^53 + 1, which a double cannot hold: a trip through floating point would give back
    // 9007199254740992.
    i.price = record_money::from_rials(9007199254740993);
    i.stock = *fields::parse_decimal<record_quantity>(QStringLiteral("1234.5"));
    i.vat = *fields::parse_decimal<record_rate>(QStringLiteral("9"));
    i.count = 1234567;
    i.small = -12;
    i.active = true;
    return i;
}

TEST(field_binding, load_shows_every_member_by_its_format_and_read_gives_it_back) {
    item_screen s;
    item_fields().load(&s, sample_item());
    EXPECT_EQ(s.text("price"), QStringLiteral("9007199254740993"));  // the amount box's plain digits
    EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("price"))->text(), QStringLiteral("9,007,199,254,740,993"));
    EXPECT_EQ(s.text("stock"), QStringLiteral("1,234.5"));
    EXPECT_EQ(s.text("count"), QStringLiteral("1,234,567"));
    EXPECT_EQ(s.text("unit"), QStringLiteral("كيلو"));

    // Starts from default values, so a member that read skipped would differ from the sample.
    item back;
    item_fields().read(&s, back);
    const item want = sample_item();
    EXPECT_EQ(back.code, want.code);
    EXPECT_EQ(back.note, want.note);
    EXPECT_EQ(back.unit, want.unit);
    EXPECT_EQ(back.date, want.date);
    EXPECT_EQ(back.price, want.price);
    EXPECT_EQ(back.stock, want.stock);
    EXPECT_EQ(back.vat, want.vat);
    EXPECT_EQ(back.count, want.count);
    EXPECT_EQ(back.small, want.small);
    EXPECT_TRUE(back.active);
}

TEST(field_binding, clear_empties_every_control_and_reads_back_as_an_empty_record) {
    item_screen s;
    item_fields().load(&s, sample_item());
    item_fields().clear(&s);
    EXPECT_EQ(s.text("date"), widgets::jalali_date_edit::empty_date);
    EXPECT_EQ(s.findChild<QComboBox*>(QStringLiteral("unit"))->currentIndex(), -1);
    // Starts from the filled sample, so the empty members below prove that read overwrote them. An
    // empty number box counts as zero, unlike one holding text that is no number.
    item back = sample_item();
    item_fields().read(&s, back);
    EXPECT_TRUE(back.code.isEmpty());
    EXPECT_TRUE(back.note.isEmpty());
    EXPECT_EQ(back.price, record_money());
    EXPECT_EQ(back.stock, record_quantity());
    EXPECT_EQ(back.count, 0);
    EXPECT_FALSE(back.active);
}

TEST(field_binding, a_box_that_holds_no_such_number_is_refused_with_its_name_never_read_as_zero) {
    struct row {
        const char* box;
        const char* typed;
        const char* message;
    };
    // Each row breaks one rule. A quantity takes 6 decimals and 0.0000001 has 7; a rate takes 4
    // and 9.12345 has 5. In "1,500.5" the comma is accepted and the fraction refused. The 20-digit
    // count is beyond qint64, whose largest value is 9223372036854775807, and 3000000000 would fit
    // a qint64 but not the int behind "small", which ends at 2147483647.
    const row cases[] = {
        {"stock", "12ab", "«12ab» عدد معتبري نيست ..... لطفا مجدد وارد نماييد"},
        {"stock", "1.2.3", "«1.2.3» عدد معتبري نيست ..... لطفا مجدد وارد نماييد"},
        {"stock", "0.0000001", "«0.0000001» بيش از 6 رقم اعشار دارد"},
        {"vat", "9.12345", "«9.12345» بيش از 4 رقم اعشار دارد"},
        {"count", "1,500.5", "«1,500.5» بايد عدد صحيح و بدون اعشار باشد"},
        {"count", "99999999999999999999", "«99999999999999999999» عدد معتبري نيست ..... لطفا مجدد وارد نماييد"},
        {"small", "3000000000", "«3000000000» عدد معتبري نيست ..... لطفا مجدد وارد نماييد"},
    };
    for (const row& c : cases) {
        item_screen s;
        // The other boxes hold valid values, so only the box typed into next can cause the
        // refusal.
        item_fields().load(&s, sample_item());
        s.type(c.box, QString::fromUtf8(c.typed));
        item r = sample_item();
        // The screen shows "0012" for the code, and code is bound ahead of the failing box. If
        // read stored members as it went, "kept" would already be lost when the refusal is thrown.
        r.code = QStringLiteral("kept");
        try {
            item_fields().read(&s, r);
            ADD_FAILURE() << c.box << " " << c.typed << " was read";
        } catch (const refusal& e) {
            // The refusal carries the object name of the box at fault, and its message quotes the
            // text as typed.
            EXPECT_EQ(e.focus(), QString::fromLatin1(c.box));
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(r.code, QStringLiteral("kept")) << "a refusal leaves the record as it was";
    }
    // Grouping commas and Persian digits are numbers.
    item_screen s;
    s.type("count", QStringLiteral("\u06F1,\u06F5\u06F0\u06F0"));
    item r;
    item_fields().read(&s, r);
    EXPECT_EQ(r.count, 1500);
}

TEST(field_binding, an_unknown_control_name_is_a_programming_fault) {
    item_screen s;
    // Building the binding succeeds because names are looked up only when a screen is given.
    const auto b = field_binding<item>().text(QStringLiteral("no_such_box"), &item::code);
    EXPECT_THROW(b.load(&s, item{}), std::logic_error);
    EXPECT_EQ(item_fields().controls().size(), 10);
}

TEST(field_binding, an_exclusive_group_holds_one_value_and_its_none_value_when_no_box_is_ticked) {
    struct choice {
        int report = 0;
    };
    QWidget s;
    for (const char* name : {"first", "second", "third"}) {
        auto* box = new QCheckBox(&s);
        box->setObjectName(QString::fromLatin1(name));
    }
    const QStringList boxes{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    // Check boxes are independent by default; this call is what makes ticking one untick the
    // others.
    fields::make_exclusive(&s, boxes);
    // Values pair with boxes by position: first is 1, second 2, third 0. Since 0 belongs to a box,
    // "none ticked" needs a value of its own, here 9.
    const auto b = field_binding<choice>().exclusive(boxes, {1, 2, 0}, &choice::report, 9);
    b.load(&s, choice{2});
    EXPECT_TRUE(s.findChild<QCheckBox*>(QStringLiteral("second"))->isChecked());
    EXPECT_FALSE(s.findChild<QCheckBox*>(QStringLiteral("first"))->isChecked());
    s.findChild<QCheckBox*>(QStringLiteral("third"))->setChecked(true);  // ticking one unticks the others
    EXPECT_FALSE(s.findChild<QCheckBox*>(QStringLiteral("second"))->isChecked());
    choice c;
    b.read(&s, c);
    EXPECT_EQ(c.report, 0);
    s.findChild<QCheckBox*>(QStringLiteral("third"))->setChecked(false);
    b.read(&s, c);
    EXPECT_EQ(c.report, 9);  // no box ticked
    b.load(&s, choice{5});   // a value no box stands for ticks none
    for (const QString& name : boxes) EXPECT_FALSE(s.findChild<QCheckBox*>(name)->isChecked());
}

}  // namespace
