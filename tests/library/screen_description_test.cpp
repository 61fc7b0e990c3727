#include "library/screen_description.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "schema/table_declaration.h"
#include "ui_test_support.h"

namespace {

struct warehouse {
    QString serial, name, calculate, attach, moein;
};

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

struct built : QWidget {
    built() {
        form = new QFormLayout(this);
        warehouse_screen().build(this, form);
    }
    template <class T = QLineEdit>
    T* get(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    QFormLayout* form;
};

// The controls come in the declared order, each with its caption, named as declared and held to
// its column's declared length (or the screen's own); a hidden box has no row.
TEST(screen_description, builds_named_controls_in_order_with_their_columns_lengths) {
    built w;
    const QStringList names{QStringLiteral("Mserial"), QStringLiteral("Mname"), QStringLiteral("mcalculate"),
                            QStringLiteral("moein_list"), QStringLiteral("moein_name"), QStringLiteral("mattach")};
    const QStringList captions{QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("روش"),
                               QStringLiteral("معين"), QString(), QStringLiteral("ملاحظات")};
    ASSERT_EQ(w.form->rowCount(), int(names.size()));
    for (int i = 0; i < w.form->rowCount(); ++i) {
        EXPECT_EQ(w.form->itemAt(i, QFormLayout::FieldRole)->widget()->objectName(), names[i]);
        auto* label = qobject_cast<QLabel*>(w.form->itemAt(i, QFormLayout::LabelRole)
                                                ? w.form->itemAt(i, QFormLayout::LabelRole)->widget()
                                                : nullptr);
        EXPECT_EQ(label ? label->text() : QString(), captions[i]) << names[i].toStdString();
    }
    EXPECT_EQ(w.get("Mserial")->maxLength(), 3);
    EXPECT_EQ(w.get("Mname")->maxLength(), 30);
    ASSERT_NE(w.get("OLD_NAME"), nullptr);
    EXPECT_TRUE(w.get("OLD_NAME")->isHidden());
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->count(), 2);
    EXPECT_TRUE(w.get<QComboBox>("moein_list")->isEditable());
    EXPECT_EQ(warehouse_screen().inputs(),
              (QStringList{QStringLiteral("Mserial"), QStringLiteral("Mname"), QStringLiteral("mcalculate"),
                           QStringLiteral("moein_list"), QStringLiteral("mattach")}));
    // Typed text past the column's 1,000 characters is cut; a letter is refused in the code.
    w.get<QPlainTextEdit>("mattach")->setPlainText(QString(1200, QLatin1Char('x')));
    EXPECT_EQ(w.get<QPlainTextEdit>("mattach")->toPlainText().size(), 1000);
    int at = 0;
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
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->currentIndex(), 1);
    w.get("Mname")->setText(QStringLiteral("فرعي"));
    w.get<QLabel>("moein_name")->setText(QStringLiteral("نام حساب"));
    warehouse read;
    warehouse_screen().binding().read(&w, read);
    EXPECT_EQ(read.serial, QStringLiteral("007"));
    EXPECT_EQ(read.name, QStringLiteral("فرعي"));
    EXPECT_EQ(read.calculate, QStringLiteral("FIFO"));
    EXPECT_EQ(read.attach, QStringLiteral("يادداشت"));
    EXPECT_EQ(read.moein, QStringLiteral("104"));
    EXPECT_EQ(w.get("OLD_NAME")->text(), QStringLiteral("مركزي"));

    warehouse_screen().clear(&w);
    for (const char* name : {"Mserial", "Mname", "OLD_NAME"}) EXPECT_TRUE(w.get(name)->text().isEmpty()) << name;
    EXPECT_EQ(w.get<QComboBox>("mcalculate")->currentIndex(), -1);
    EXPECT_TRUE(w.get<QLabel>("moein_name")->text().isEmpty());
    EXPECT_TRUE(w.get<QPlainTextEdit>("mattach")->toPlainText().isEmpty());

    const auto columns = warehouse_screen().list_columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, QStringLiteral("serial"));
    EXPECT_EQ(columns[1].caption, QStringLiteral("نام انبار"));
    EXPECT_EQ(columns[2].name, QStringLiteral("calculate"));
    EXPECT_EQ(warehouse_screen().list_row(shown),
              (QStringList{QStringLiteral("007"), QStringLiteral("مركزي"), QStringLiteral("FIFO")}));
}

}  // namespace
