/*
 * Describes small records once, builds real controls and grid columns from the descriptions, and
 * drives them as a user would. Each description is a function-local static handed out by const
 * reference, so what changes during a test is the widgets and records it made itself. A screen
 * goes through build, load, edit, read and clear, in that order, since the later steps work on the
 * controls that build has made. A grid gets its columns first, then attach, show and read. Text
 * that does not fit its field comes back as a refusal naming the control, or the column and row.
 */
#include "library/screen_description.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "library/refusal.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "schema/table_declaration.h"
#include "ui_test_support.h"

namespace {

// The tests fill this by position, so the member order matters: attach comes before moein here,
// although the screen declares moein_list before mattach.
struct warehouse {
    QString serial, name, calculate, attach, moein;
};

// Lengths are looked up by table and column through schema::declared_text_length, except where a
// line gives its own, as Mserial does with 3. The name field is bound twice, to Mname for editing
// and to the hidden OLD_NAME for showing only.
const screen_description<warehouse>& warehouse_screen() {
    using R = warehouse;
    static const auto d =
        screen_description<R>(QStringLiteral("stock_stock"), schema::declared_text_length)
            .line(QStringLiteral("Mserial"), QStringLiteral("كد"), &R::serial,
                  {.column = QStringLiteral("serial"), .length = 3, .pattern = QStringLiteral("[0-9]*"),
                   .listed = QStringLiteral("كد")})
            .line(QStringLiteral("Mname"), QStringLiteral("نام"), &R::name,
                  {.column = QStringLiteral("name"), .listed = QStringLiteral("نام انبار")})
            .hidden(QStringLiteral("OLD_NAME"), &R::name)
            .choice(QStringLiteral("mcalculate"), QStringLiteral("روش"), &R::calculate,
                    {QStringLiteral("ميانگين"), QStringLiteral("FIFO")},
                    {.column = QStringLiteral("calculate"), .listed = QStringLiteral("روش")})
            .lookup(QStringLiteral("moein_list"), QStringLiteral("معين"), &R::moein)
            .label(QStringLiteral("moein_name"))
            .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach,
                    {.column = QStringLiteral("attach")});
    return d;
}

// A window holding the built screen. The form layout has to exist before build() is called,
// because the rows are added to it.
struct built : QWidget {
    built() {
        form = new QFormLayout(this);
        warehouse_screen().build(this, form);
    }
    // Finds a control by type as well as name: a wrong T gives null just as an unknown name does,
    // so anything but a line edit must name its class.
    template <class T = QLineEdit>
    T* get(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    // Installed on this widget by its constructor argument, so the widget owns it.
    QFormLayout* form;
};

// The controls come in the declared order, each with its caption, named as declared and held to
// its column's declared length (or the screen's own); a hidden box has no row.
TEST(screen_description, builds_named_controls_in_order_with_their_columns_lengths) {
    built w;
    // Seven controls are declared but six rows are expected, as OLD_NAME has none. The two lists
    // run in parallel, the index being the form row.
    const QStringList names{QStringLiteral("Mserial"), QStringLiteral("Mname"), QStringLiteral("mcalculate"),
                            QStringLiteral("moein_list"), QStringLiteral("moein_name"), QStringLiteral("mattach")};
    const QStringList captions{QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("روش"),
                               QStringLiteral("معين"), QString(), QStringLiteral("ملاحظات")};
    // Stops the test on a mismatch, because the loop runs over the form's rows and an extra row
    // would index past the end of both lists.
    ASSERT_EQ(w.form->rowCount(), int(names.size()));
    for (int i = 0; i < w.form->rowCount(); ++i) {
        EXPECT_EQ(w.form->itemAt(i, QFormLayout::FieldRole)->widget()->objectName(), names[i]);
        // A row built without a caption may have no label item at all, so moein_name is compared
        // as an empty string instead of dereferencing null.
        auto* label = qobject_cast<QLabel*>(w.form->itemAt(i, QFormLayout::LabelRole)
                                                ? w.form->itemAt(i, QFormLayout::LabelRole)->widget()
                                                : nullptr);
        EXPECT_EQ(label ? label->text() : QString(), captions[i]) << names[i].toStdString();
    }
    // The 3 is the screen's own length; the 30 for Mname comes from the column name of
    // stock_stock.
    EXPECT_EQ(w.get("Mserial")->maxLength(), 3);
    EXPECT_EQ(w.get("Mname")->maxLength(), 30);
    ASSERT_NE(w.get("OLD_NAME"), nullptr);
    // isHidden() and not !isVisible(): the window is never shown here, so no control is visible,
    // but only an explicitly hidden one reports isHidden().
    EXPECT_TRUE(w.get("OLD_NAME")->isHidden());
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->count(), 2);
    EXPECT_TRUE(w.get<QComboBox>("moein_list")->isEditable());
    // The inputs are the controls the user fills, so the label moein_name and the hidden OLD_NAME
    // are left out.
    EXPECT_EQ(warehouse_screen().inputs(),
              (QStringList{QStringLiteral("Mserial"), QStringLiteral("Mname"), QStringLiteral("mcalculate"),
                           QStringLiteral("moein_list"), QStringLiteral("mattach")}));
    // Typed text past the column's 1,000 characters is cut; a letter is refused in the code.
    w.get<QPlainTextEdit>("mattach")->setPlainText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(w.get<QPlainTextEdit>("mattach")->toPlainText().size(), 1000);
    int at = 0;
    // validate() takes both arguments by reference, hence the named variables. The answer is
    // Invalid and not Intermediate, since nothing typed after "1a" could make it match [0-9]*.
    QString typed = QStringLiteral("1a");
    EXPECT_EQ(w.get("Mserial")->validator()->validate(typed, at), QValidator::Invalid);
}

// Shown, read back and cleared through the binding the description makes; a field shown only is
// never read back, and the list's columns and rows follow the fields marked for it.
TEST(screen_description, shows_reads_clears_and_lists_a_record) {
    built w;
    const warehouse shown{QStringLiteral("007"), QStringLiteral("مركزي"), QStringLiteral("FIFO"),
                          QStringLiteral("يادداشت"), QStringLiteral("104")};
    warehouse_screen().binding().load(&w, shown);
    EXPECT_EQ(w.get("OLD_NAME")->text(), QStringLiteral("مركزي"));
    // FIFO is the second of the two declared choices, so index 1.
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->currentIndex(), 1);
    // Editing Mname alone tells the two controls of the name field apart: the read must take the
    // new text from Mname, while OLD_NAME still shows the loaded one.
    w.get("Mname")->setText(QStringLiteral("فرعي"));
    w.get<QLabel>("moein_name")->setText(QStringLiteral("نام حساب"));
    // Starts empty, so each value checked below can only have come from the controls.
    warehouse read;
    warehouse_screen().binding().read(&w, read);
    EXPECT_EQ(read.serial, QStringLiteral("007"));
    EXPECT_EQ(read.name, QStringLiteral("فرعي"));
    EXPECT_EQ(read.calculate, QStringLiteral("FIFO"));
    EXPECT_EQ(read.attach, QStringLiteral("يادداشت"));
    EXPECT_EQ(read.moein, QStringLiteral("104"));
    EXPECT_EQ(w.get("OLD_NAME")->text(), QStringLiteral("مركزي"));

    // Clearing a choice means no selection, index -1, and not a return to the first entry.
    warehouse_screen().clear(&w);
    for (const char* name : {"Mserial", "Mname", "OLD_NAME"}) EXPECT_TRUE(w.get(name)->text().isEmpty()) << name;
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->currentIndex(), -1);
    EXPECT_TRUE(w.get<QLabel>("moein_name")->text().isEmpty());
    EXPECT_TRUE(w.get<QPlainTextEdit>("mattach")->toPlainText().isEmpty());

    // Three of the fields carry .listed, so there are three columns. They are named by their
    // stored column (serial, not Mserial) and captioned by the .listed text, which for the name
    // differs from the caption on the screen.
    const auto columns = warehouse_screen().list_columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, QStringLiteral("serial"));
    EXPECT_EQ(columns[1].caption, QStringLiteral("نام انبار"));
    EXPECT_EQ(columns[2].name, QStringLiteral("calculate"));
    EXPECT_EQ(warehouse_screen().list_row(shown),
              (QStringList{QStringLiteral("007"), QStringLiteral("مركزي"), QStringLiteral("FIFO")}));
}

}  // namespace

namespace more {

// Filled by position below. The member's type decides what a number box accepts: shelf is an int
// and takes no fraction, while stock does. The last two have initial values because a plain int or
// bool would otherwise start undefined.
struct item {
    QString code, date;
    record_money price;
    record_quantity stock;
    int shelf = 0;
    bool active = false;
};

// Only mprice carries .listed, so a list row of this screen has a single cell.
const screen_description<item>& item_screen() {
    using R = item;
    static const auto d = screen_description<R>(QStringLiteral("stock_part"), schema::declared_text_length)
                              .line(QStringLiteral("mcode"), QStringLiteral("كد"), &R::code)
                              .date(QStringLiteral("mdate"), QStringLiteral("تاريخ"), &R::date)
                              .number(QStringLiteral("mprice"), QStringLiteral("قيمت"), &R::price,
                                      {.listed = QStringLiteral("قيمت")})
                              .number(QStringLiteral("mstock"), QStringLiteral("موجودي"), &R::stock,
                                      {.format = QStringLiteral("###,##0.###")})
                              .number(QStringLiteral("mshelf"), QStringLiteral("قفسه"), &R::shelf)
                              .flag(QStringLiteral("mactive"), QStringLiteral("فعال"), &R::active);
    return d;
}

// Numbers show by their formats and are read strictly, dates take the date box and flags a
// check box captioned by the flag; clearing empties each in its own way.
TEST(screen_description, numbers_dates_and_flags_are_built_shown_read_and_cleared) {
    QWidget w;
    auto* form = new QFormLayout(&w);
    item_screen().build(&w, form);
    ASSERT_EQ(form->rowCount(), 6);
    auto* date = w.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate"));
    auto* active = w.findChild<QCheckBox*>(QStringLiteral("mactive"));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text(), QStringLiteral("فعال"));
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };

    item shown{QStringLiteral("12"), QStringLiteral("1403/05/20"), core::money::from_rials(1250000),
               *core::quantity::parse(QStringLiteral("2.5")), 7, true};
    item_screen().binding().load(&w, shown);
    EXPECT_EQ(date->date_text(), QStringLiteral("1403/05/20"));
    // The price is grouped in its box without a format being given, while the list row further
    // down carries the plain digits 1250000.
    EXPECT_EQ(box("mprice")->text(), QStringLiteral("1,250,000"));
    EXPECT_EQ(box("mstock")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(box("mshelf")->text(), QStringLiteral("7"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(item_screen().list_row(shown), QStringList{QStringLiteral("1250000")});

    // Persian digits with a group separator must read as 2000; the other boxes keep their loaded
    // text, so their values have to survive the trip through text, as 2.5 does for the stock.
    box("mprice")->setText(QStringLiteral("۲,۰۰۰"));
    active->setChecked(false);
    item read;
    item_screen().binding().read(&w, read);
    EXPECT_EQ(read.price.rials(), 2000);
    EXPECT_EQ(read.stock, shown.stock);
    EXPECT_EQ(read.shelf, 7);
    EXPECT_FALSE(read.active);
    EXPECT_EQ(read.date, QStringLiteral("1403/05/20"));

    // A box that holds no number, or a fraction in a whole-number box, is refused by its name.
    const struct {
        const char* box;
        const char* text;
    } bad[] = {{"mprice", "12x"}, {"mshelf", "1.5"}, {"mstock", "1..2"}};
    for (const auto& b : bad) {
        // A fresh copy for each round, so that a field changed by a refused read would show up
        // against the untouched original.
        item before = read;
        box(b.box)->setText(QString::fromUtf8(b.text));
        try {
            item_screen().binding().read(&w, before);
            // Reached only when the read wrongly succeeds; ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << b.box;
        } catch (const refusal& r) {
            EXPECT_EQ(r.focus(), QLatin1String(b.box));
        }
        // A refused read leaves the record alone, even for boxes that were fine. In the second
        // round mprice holds "0" and mshelf "1.5" is refused: the price must still be 2000, not 0.
        EXPECT_EQ(before.price, read.price) << b.box;
        // Gives the box a valid number again; otherwise the next round could be refused for this
        // box instead of its own.
        box(b.box)->setText(QStringLiteral("0"));
    }

    item_screen().clear(&w);
    // An empty date box is compared with the widget's own constant, as the date control has its
    // own notion of empty text.
    EXPECT_EQ(date->date_text(), widgets::jalali_date_edit::empty_date);
    EXPECT_TRUE(box("mprice")->text().isEmpty());
    EXPECT_FALSE(active->isChecked());
}

// One grid line. The tests fill it by position, and year may be negative: -1 has to come back from
// the grid unchanged.
struct line {
    QString what;  // set by the reader, not shown
    QString number;
    record_money amount;
    int year = 0;
};

// The cell called name stands for the stored column zavlin, so its length is looked up there. Only
// the first two columns ask for number_keys, and only money is totalled.
const line_description<line>& settlement_lines() {
    using L = line;
    static const auto d =
        line_description<L>(QStringLiteral("nagad_sanad_factor"), schema::declared_text_length)
            .text(QStringLiteral("name"), QStringLiteral("شماره فاکتور"), &L::number,
                  {.column = QStringLiteral("zavlin"), .width = 110, .number_keys = true})
            .number(QStringLiteral("money"), QStringLiteral("مبلغ"), &L::amount,
                    {.width = 120, .format = QStringLiteral("###,###"), .total = true, .number_keys = true})
            .number(QStringLiteral("year"), QStringLiteral("سال قبل"), &L::year, {.width = 60, .read_only = true});
    return d;
}

// The grid's columns come from the description with their lengths, formats and locks; lines are
// shown and read back, each begun from the reader's start line, blank rows left out; a cell that
// holds no number is refused with its column and row.
TEST(line_description, builds_the_columns_and_shows_and_reads_the_lines) {
    const auto columns = settlement_lines().columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, QStringLiteral("name"));
    EXPECT_EQ(columns[0].max_length, schema::declared_text_length(QStringLiteral("nagad_sanad_factor"), QStringLiteral("zavlin")));
    // Keeps the comparison above from passing on two zeros, which would mean that no length was
    // found at all.
    EXPECT_GT(columns[0].max_length, 0);
    EXPECT_EQ(columns[1].format, QStringLiteral("###,###"));
    // The description sets no alignment; number columns get the trailing one by themselves.
    EXPECT_EQ(columns[1].alignment, widgets::cell_alignment::trailing);
    EXPECT_TRUE(columns[2].locked);
    EXPECT_EQ(settlement_lines().total_columns(), QStringList{QStringLiteral("money")});

    widgets::data_grid grid;
    grid.set_columns(columns);
    // Follows set_columns(), since the key filters belong to column positions. After it, money has
    // a filter that turns letters away and year, declared without number_keys, has none.
    settlement_lines().attach(&grid);
    ASSERT_NE(grid.key_filter(grid.column_index(QStringLiteral("money"))), nullptr);
    EXPECT_FALSE((*grid.key_filter(grid.column_index(QStringLiteral("money"))))(QLatin1Char('a')));
    EXPECT_EQ(grid.key_filter(grid.column_index(QStringLiteral("year"))), nullptr);

    const std::vector<line> shown{{{}, QStringLiteral("F1"), core::money::from_rials(250000), 0},
                                  {{}, QStringLiteral("F2"), core::money::from_rials(3), -1}};
    settlement_lines().show(&grid, shown);
    ASSERT_EQ(grid.row_count(), 2);
    // The cell keeps plain digits; the grouping of "###,###" is a property of the column and never
    // enters the stored text.
    EXPECT_EQ(grid.text(0, QStringLiteral("money")), QStringLiteral("250000"));
    // A third, blank row, which the read must skip: three rows in the grid, two lines returned.
    grid.add_row({});
    // Every line begins as a copy of this start line, which is how what, a field with no column,
    // gets its value.
    const std::vector<line> read = settlement_lines().read(&grid, line{QStringLiteral("sale"), {}, {}, 0});
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].what, QStringLiteral("sale"));
        EXPECT_EQ(read[i].number, shown[i].number);
        EXPECT_EQ(read[i].amount, shown[i].amount);
        EXPECT_EQ(read[i].year, shown[i].year);
    }

    // Grid rows count from 0 and the refusal's from 1, so row 1 here is reported as row 2.
    grid.set_text(1, QStringLiteral("money"), QStringLiteral("1.2.3"));
    try {
        settlement_lines().read(&grid);
        ADD_FAILURE() << "a cell that holds no number was read";
    } catch (const refusal& r) {
        EXPECT_TRUE(r.message().contains(QStringLiteral("مبلغ - رديف 2"))) << r.message().toStdString();
    }
}

// A lines description over a stored table: each cell stands for the column of its name unless it
// names another or gives its own length; a number typed into an editable cell whose column holds
// fewer whole digits is refused as a cell that is no number is, never cut.
struct stored_line {
    QString part, remark;
    record_quantity carton, weight;
};

// Passes a digits lookup besides the lengths, which is what lets a read refuse numbers too large
// for their column. The note cell fills remark and takes its length from the column description.
const line_description<stored_line>& stored_lines() {
    using L = stored_line;
    static const auto d =
        line_description<L>(QStringLiteral("sale_book_radif"), schema::declared_text_length,
                            schema::declared_number_digits)
            .text(QStringLiteral("part"), QStringLiteral("كد كالا"), &L::part)
            .text(QStringLiteral("note"), QStringLiteral("توضيحات"), &L::remark,
                  {.column = QStringLiteral("description")})
            .number(QStringLiteral("carton"), QStringLiteral("كارتن"), &L::carton)
            .number(QStringLiteral("weight"), QStringLiteral("وزن"), &L::weight,
                    {.column = QStringLiteral("carton"), .read_only = true});
    return d;
}

TEST(line_description, takes_lengths_and_digits_from_the_stored_columns) {
    const auto columns = stored_lines().columns();
    EXPECT_EQ(columns[0].max_length, 20);   // part char(20)
    EXPECT_EQ(columns[1].max_length, 100);  // description varchar(100)
    // Built without the digits lookup, which is optional. Its own length of 8 wins over the 20 of
    // the stored column.
    const auto own = line_description<stored_line>(QStringLiteral("sale_book_radif"), schema::declared_text_length)
                         .text(QStringLiteral("part"), {}, &stored_line::part, {.length = 8})
                         .columns();
    EXPECT_EQ(own[0].max_length, 8) << "the description's own length";

    // Fifteen digits in all with three after the point leave twelve whole digits, so
    // 999999999999.999 is the largest value that fits.
    EXPECT_EQ(schema::declared_number_digits(QStringLiteral("sale_book_radif"), QStringLiteral("carton")),
              std::make_pair(15, 3));
    struct typed_case {
        QString carton;
        bool refused;
    };
    // The sign and group separators do not count as digits. 999999999999.9996 has only twelve
    // whole digits as typed, but rounded to three places it becomes 1000000000000.000, which has
    // thirteen. The last case shows that Persian digits are counted in the same way.
    const typed_case cases[] = {{QStringLiteral("999999999999.999"), false}, {QStringLiteral("9,999"), false},
                                {QStringLiteral("-999999999999.999"), false}, {QStringLiteral("1000000000000"), true},
                                {QStringLiteral("999999999999.9996"), true},  {QStringLiteral("-1000000000000"), true},
                                {QStringLiteral("۱۲۳۴۵۶۷۸۹۰۱۲۳"), true}};
    widgets::data_grid grid;
    grid.set_columns(columns);
    for (const typed_case& c : cases) {
        // One row per case, so a refusal always names row 1.
        grid.clear_rows();
        grid.add_row({QStringLiteral("P1"), QString(), c.carton, QStringLiteral("123456")});
        try {
            const std::vector<stored_line> read = stored_lines().read(&grid);
            EXPECT_FALSE(c.refused) << c.carton.toStdString() << " was read";
        } catch (const refusal& r) {
            EXPECT_TRUE(c.refused) << c.carton.toStdString() << ": " << r.message().toStdString();
            // The refusal quotes the entry exactly as typed, Persian digits included, followed by
            // the column's caption and the row.
            EXPECT_EQ(r.message(), QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(c.carton) +
                                       QStringLiteral("\r\rكارتن - رديف 1"));
        }
    }
}

}  // namespace more
