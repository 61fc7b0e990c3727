#include "shell/recipient_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fake_grid.h"
#include "shell_tables.h"
#include "test_db.h"

class recipient_list_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        create_shell_tables(conn());
        const auto person = [&](const char* serial, int company, const char16_t* name, const char16_t* family,
                                const char16_t* laghab, const char* mail, const char* f1, const char* f2,
                                const char* f3, const char* mobile) {
            conn().exec(
                QStringLiteral(
                    "INSERT INTO file_person (serial, company, name, family, laghab, e_mail, fax1, fax2, fax3, mobile)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(serial), company, QString::fromUtf16(name), QString::fromUtf16(family),
                 QString::fromUtf16(laghab), QString::fromLatin1(mail), QString::fromLatin1(f1),
                 QString::fromLatin1(f2), QString::fromLatin1(f3), QString::fromLatin1(mobile)});
        };
        person("0001", 1, u"علی", u"احمدی", u"آقای", "ali@x.ir", "021", "555", "", "0912");
        person("0002", 1, u"مریم", u"رضایی", u"خانم", "", "", "", "", "0935");
        person("0003", 2, u"مریم", u"رضایی", u"خانم", "other@x.ir", "", "", "", "0936");
        person("0004", 1, u"حسن", u"کريمي'", u"آقای", "", "", "", "", "");
        person("0005", 1, u"سعيد", u"نادري", u"", "", " 044", "3 ", " 7", "0917");  // no title
    }
};

TEST_P(recipient_list_test, persons_are_found_by_full_name_in_the_company) {
    db::row_set rows({"person_name", "sum_mandeh"}, {{QStringLiteral("احمدی علی آقای"), 1250000.0},
                                                     {QStringLiteral("رضایی مریم خانم"), 0.0},
                                                     {QStringLiteral("ناشناس"), 5.0},
                                                     {QStringLiteral("کريمي' حسن آقای"), 7.0},
                                                     {QStringLiteral("نادري سعيد"), 3.0},
                                                     {QVariant(), 1.0}});
    fake_grid g(QStringLiteral("SSDBGrid1"), rows);
    recipient_request req;
    req.kind = recipient_kind::sms;
    req.screen_name = QStringLiteral("sale_hasab_debit");
    req.special_sms = true;
    req.company = 1;
    req.company_line = QStringLiteral(" شركت نمونه ");
    bool failed = true;
    const auto list = collect_recipients(conn(), g, 0, req, &failed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].serial, QStringLiteral("0001"));
    EXPECT_EQ(list[0].name, QStringLiteral("آقای علی احمدی"));
    EXPECT_EQ(list[0].fax, QStringLiteral("021555,"));
    EXPECT_EQ(list[0].subject, QStringLiteral(" مشتري گرامي ... مبلغ بدهکاري شما 1,250,000 ريال ميباشد خواهشمنديم نسبت "
                                              "به تسويه حساب مبلغ بدهکاري اقدامات لازم بعمل آيد شركت نمونه"));
    EXPECT_EQ(list[1].mobile, QStringLiteral("0935"));  // the company's own person, not the other company's
    EXPECT_TRUE(list[1].subject.contains(QStringLiteral("شما  ريال")));  // a zero balance shows no digits
    EXPECT_EQ(list[2].serial, QStringLiteral("0004"));  // an apostrophe in the name is looked up like any other
    EXPECT_EQ(list[3].serial, QStringLiteral("0005"));  // listed without a title, as the lists trim the name
    EXPECT_EQ(list[3].mobile, QStringLiteral("0917"));
    // The joined values lose their edge blanks: no leading blank where the title is missing, and
    // the fax numbers joined before they are trimmed.
    EXPECT_EQ(list[3].name, QStringLiteral("سعيد نادري"));
    EXPECT_EQ(list[3].fax, QStringLiteral("0443 , 7"));
    EXPECT_EQ(g.rs().position(), 0);

    // E-mail lists carry no message text; unbound grids and grids past 7 give nothing.
    req.kind = recipient_kind::mail;
    EXPECT_TRUE(collect_recipients(conn(), g, 0, req)[0].subject.isEmpty());
    fake_grid g8(QStringLiteral("SSDBGrid8"), rows);
    EXPECT_TRUE(collect_recipients(conn(), g8, 0, req).empty());

    recipient_handover(recipient_kind::mail) = list;
    EXPECT_EQ(take_recipients(recipient_kind::mail)->size(), 4u);
    EXPECT_FALSE(take_recipients(recipient_kind::mail));
}

ZAVLIN_BOTH_BACKENDS(recipient_list_test);

// The name closing the sales-book dispatch text is the installation's own, "شرکت" until it is set.
TEST(recipient_sender, the_sender_name_is_a_setting_of_the_installation) {
    QTemporaryDir program;
    EXPECT_EQ(sms_sender_name(program.path()), QString::fromUtf8("شرکت"));
    QFile ini(QDir(program.path()).filePath(QStringLiteral("messaging.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[sms]\nsender_name=\xd9\x81\xd8\xb1\xd9\x88\xd8\xb4\xda\xaf\xd8\xa7\xd9\x87 \xd9\x86\xd9\x85\xd9\x88\xd9\x86\xd9\x87\n");
    ini.close();
    EXPECT_EQ(sms_sender_name(program.path()), QString::fromUtf8("فروشگاه نمونه"));
}
