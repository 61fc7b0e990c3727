#include "session/server_roles.h"

#include <QCryptographicHash>
#include <QStringList>

#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/password_verifier.h"
#include "platform/db/transaction.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "session/rights_catalogue.h"
#include "session/server_rights.h"
#include "session/user_store.h"

namespace session::server_roles {

namespace {

QString l1(const char* text) {
    return QString::fromLatin1(text);
}

// The statement made by the server's format() from `pattern` and `values`: every %I is quoted
// as an identifier and every %L as a literal, so no name or password is ever pasted in here.
QString formatted(db::connection& c, const QString& pattern, const db::binds& values) {
    QStringList marks;
    for (std::size_t i = 0; i < values.size(); ++i) marks << QStringLiteral("CAST(? AS text)");
    return c.scalar(QStringLiteral("SELECT format(CAST(? AS text), %1)").arg(marks.join(QStringLiteral(", "))),
                    [&] {
                        db::binds all{pattern};
                        all.insert(all.end(), values.begin(), values.end());
                        return all;
                    }())
        .toString();
}

void run(db::connection& c, const QString& pattern, const db::binds& values) {
    c.exec(formatted(c, pattern, values));
}

// What a program role never holds.
const QString no_powers = QStringLiteral("NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS");

// Makes a role unless it is there. Several administrators (or tests) may prepare one server at
// once, and roles belong to the whole server: a role made meanwhile by another is taken as made.
void make_role(db::connection& c, const QString& role, const QString& attributes) {
    if (role_exists(c, role)) return;
    try {
        db::transaction step(c);
        run(c, QStringLiteral("CREATE ROLE %I ") + attributes, {role});
        step.commit();
    } catch (const db::db_error&) {
        if (!role_exists(c, role)) throw;
    }
}

// Columns of `table` as a quoted list, those named in `only` (all when empty) less `except`.
QString column_list(db::connection& c, const QString& table, const QStringList& only, const QString& except) {
    const QString picked = only.isEmpty() ? QString() : QStringLiteral(" AND column_name = ANY (CAST(? AS text[]))");
    db::binds b{table, except};
    if (!only.isEmpty()) b.push_back(QStringLiteral("{%1}").arg(only.join(QLatin1Char(','))));
    return c.scalar(QStringLiteral("SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) "
                                   "FROM information_schema.columns WHERE table_schema = 'public' AND "
                                   "table_name = ? AND column_name <> ?") +
                        picked,
                    b)
        .toString();
}

// A user's own settings, which he changes himself (zoom, backgrounds, folders, mail). His
// password is his role's: the server keeps it, and no clerk writes a password column.
const QStringList own_columns = {
    l1("message"),           l1("background"),        l1("background_set"),    l1("zarib_resize"),
    l1("backup_place"),      l1("export_place"),      l1("layout_report"),     l1("layout_print"),
    l1("dashbord"),          l1("mail_display_name"), l1("mail_user_name"),    l1("mail_pass_word"),
    l1("mail_server"),       l1("mail_address"),      l1("mail_port"),         l1("mail_ssl"),
    l1("mail_file_attach1"), l1("mail_file_attach2"), l1("mail_file_attach3"), l1("mail_subject"),
    l1("mail_body")};

QString text_array(const QStringList& items) {
    QStringList quoted;
    for (const QString& i : items) quoted << QLatin1Char('"') + QString(i).replace(QLatin1Char('"'), QString()) + QLatin1Char('"');
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The server's functions the row policies and guards call. Each runs as its owner (the
// administrator) and reads the user's rows of this database for the login that signed in
// (`session_user`, which no clerk can change), so that what a user may do follows his rows here:
// a user disabled or removed in this fiscal year may do nothing in it, whatever another year says.
const char* const functions_sql[] = {
    R"(CREATE OR REPLACE FUNCTION zavlin_login_company() RETURNS integer LANGUAGE sql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
         SELECT l.company FROM server_login l WHERE l.role_name = session_user
           AND EXISTS (SELECT 1 FROM carbar c WHERE c.serial = l.serial AND c.company = l.company)
           AND NOT EXISTS (SELECT 1 FROM carbar c WHERE c.serial = l.serial AND c.company = l.company
                             AND COALESCE(c.active, 0) = 1) $f$)",
    R"(CREATE OR REPLACE FUNCTION zavlin_login_serial() RETURNS integer LANGUAGE sql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
         SELECT l.serial FROM server_login l WHERE l.role_name = session_user
           AND zavlin_login_company() IS NOT NULL $f$)",
    R"(CREATE OR REPLACE FUNCTION zavlin_login_name() RETURNS text LANGUAGE sql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
         SELECT c.name FROM server_login l JOIN carbar c ON c.serial = l.serial AND c.company = l.company
           WHERE l.role_name = session_user AND zavlin_login_company() IS NOT NULL LIMIT 1 $f$)",
    // Whether the signed-in user holds one of `wanted`: right names, or beginnings of names
    // followed by `*`.
    R"(CREATE OR REPLACE FUNCTION zavlin_holds(wanted text[]) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
         SELECT zavlin_login_company() IS NOT NULL AND EXISTS (
           SELECT 1 FROM server_login l JOIN carbar c ON c.serial = l.serial AND c.company = l.company
             CROSS JOIN unnest(wanted) w
           WHERE l.role_name = session_user
             AND (upper(btrim(c.menu_ability)) = w
                  OR (right(w, 1) = '*' AND starts_with(upper(btrim(COALESCE(c.menu_ability, ''))), left(w, -1)))
                  OR (length(w) > 1 AND left(w, 1) = '*'
                      AND right(upper(btrim(COALESCE(c.menu_ability, ''))), length(w) - 1) = substr(w, 2)))
             AND btrim(COALESCE(c.menu_ability, '')) <> '') $f$)",
    // The count of failed sign-ins, the only thing the company-list login may do besides reading
    // the company names: `outcome` 0 asks for the minutes the name stays locked, 1 counts a
    // failure (and answers the failures in a row), 2 clears the count after a sign-in, which only
    // the user's own login may do. The count is one statement under the table's unique key.
    R"(CREATE OR REPLACE FUNCTION zavlin_sign_in(for_company integer, key_of_name text, outcome integer)
       RETURNS integer LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
       DECLARE
         now_s bigint := CAST(extract(epoch FROM clock_timestamp()) AS bigint);
         fail_limit CONSTANT integer := 5;
         lock_seconds CONSTANT integer := 15 * 60;
         answer integer;
       BEGIN
         IF outcome = 1 THEN
           INSERT INTO carbar_login_fail AS f (company, name, fails, last_fail)
             VALUES (for_company, left(key_of_name, 50), 1, now_s)
           ON CONFLICT (company, name) DO UPDATE
             SET fails = CASE WHEN f.fails >= fail_limit AND f.last_fail + lock_seconds <= now_s THEN 1
                              ELSE f.fails + 1 END,
                 last_fail = now_s
           RETURNING fails INTO answer;
           RETURN answer;
         ELSIF outcome = 2 THEN
           DELETE FROM carbar_login_fail f WHERE f.company = for_company AND f.name = left(key_of_name, 50)
             AND EXISTS (SELECT 1 FROM server_login l WHERE l.role_name = session_user
                           AND l.company = for_company AND l.name_key = key_of_name);
           RETURN 0;
         END IF;
         SELECT CASE WHEN f.fails < fail_limit OR f.last_fail + lock_seconds <= now_s THEN 0
                     ELSE CAST(ceil((f.last_fail + lock_seconds - now_s) / 60.0) AS integer) END
           INTO answer FROM carbar_login_fail f WHERE f.company = for_company AND f.name = left(key_of_name, 50);
         RETURN COALESCE(answer, 0);
       END $f$)",
    // A final document's rows, for a clerk: see server_rights::final_guard. The trigger's
    // arguments are the guard's lists as text arrays: unfinal, renumber, final_write, numbering,
    // later, unfinal_columns, and for lines the header table and the keys.
    R"(CREATE OR REPLACE FUNCTION zavlin_final_guard() RETURNS trigger LANGUAGE plpgsql
       SET search_path = pg_catalog, public, pg_temp AS $f$
       DECLARE
         was_final boolean;
         changed text[];
         row_now jsonb;
         row_before jsonb;
         k text;
         keys text[];
         cond text := '';
       BEGIN
         row_before := to_jsonb(OLD);
         IF TG_ARGV[6] <> '' THEN
           keys := CAST(TG_ARGV[7] AS text[]);
           FOREACH k IN ARRAY keys LOOP
             cond := cond || format(' AND %I = %L', k, row_before ->> k);
           END LOOP;
           EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE COALESCE(final, 0) <> 0', TG_ARGV[6]) || cond || ')'
             INTO was_final;
         ELSE
           was_final := COALESCE((row_before ->> 'final')::numeric, 0) <> 0;
         END IF;
         IF NOT was_final OR zavlin_holds(CAST(TG_ARGV[2] AS text[])) THEN
           RETURN COALESCE(NEW, OLD);
         END IF;
         IF TG_OP = 'UPDATE' THEN
           row_now := to_jsonb(NEW);
           SELECT array_agg(e.key) INTO changed FROM jsonb_each(row_now) e
             WHERE e.value IS DISTINCT FROM row_before -> e.key;
           IF changed IS NULL OR changed <@ CAST(TG_ARGV[4] AS text[]) THEN RETURN NEW; END IF;
           IF changed <@ CAST(TG_ARGV[3] AS text[]) AND zavlin_holds(CAST(TG_ARGV[1] AS text[])) THEN RETURN NEW; END IF;
           IF TG_ARGV[6] = '' AND changed <@ CAST(TG_ARGV[5] AS text[])
              AND COALESCE((row_now ->> 'final')::numeric, 0) = 0 AND zavlin_holds(CAST(TG_ARGV[0] AS text[])) THEN
             RETURN NEW;
           END IF;
         END IF;
         RAISE EXCEPTION USING ERRCODE = '42501',
           MESSAGE = format('a final document of %s is changed only by its finalising, un-finalising and renumbering', TG_TABLE_NAME);
       END $f$)",
};

// A clerk's change of a row that may change only in the columns of the trigger's first argument;
// each further pair of arguments (rights, columns) adds its columns for a holder of its rights.
const char* const only_columns_sql =
    R"(CREATE OR REPLACE FUNCTION zavlin_only_columns() RETURNS trigger LANGUAGE plpgsql
       SET search_path = pg_catalog, public, pg_temp AS $f$
       DECLARE
         allowed text[] := CAST(TG_ARGV[0] AS text[]);
         i integer := 1;
       BEGIN
         WHILE i + 1 < TG_NARGS LOOP
           IF zavlin_holds(CAST(TG_ARGV[i] AS text[])) THEN
             allowed := allowed || CAST(TG_ARGV[i + 1] AS text[]);
           END IF;
           i := i + 2;
         END LOOP;
         IF EXISTS (SELECT 1 FROM jsonb_each(to_jsonb(NEW)) e WHERE e.value IS DISTINCT FROM to_jsonb(OLD) -> e.key
                      AND NOT e.key = ANY (allowed)) THEN
           RAISE EXCEPTION USING ERRCODE = '42501',
             MESSAGE = format('the rows of %s change here only in %s', TG_TABLE_NAME, allowed);
         END IF;
         RETURN NEW;
       END $f$)";

// A document deleted or renumbered by a clerk in this transaction: the action logs that follow
// the documents may then lose the deleted one's rows and move the later ones' serials, and not
// otherwise. The mark is kept where no clerk writes and lives as long as the transaction.
const char* const renumbering_sql[] = {
    R"(CREATE TABLE IF NOT EXISTS server_renumbering (xact bigint NOT NULL, company integer NOT NULL,
         PRIMARY KEY (xact, company)))",
    R"(CREATE OR REPLACE FUNCTION zavlin_note_renumbering() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
       BEGIN
         IF TG_OP = 'UPDATE' AND to_jsonb(OLD) -> 'serial' IS NOT DISTINCT FROM to_jsonb(NEW) -> 'serial' THEN
           RETURN NULL;
         END IF;
         DELETE FROM server_renumbering WHERE xact <> txid_current();
         INSERT INTO server_renumbering VALUES (txid_current(), COALESCE((to_jsonb(OLD) ->> 'company')::integer, 0))
           ON CONFLICT DO NOTHING;
         RETURN NULL;
       END $f$)",
    R"(CREATE OR REPLACE FUNCTION zavlin_renumbering() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
       SET search_path = pg_catalog, public, pg_temp AS $f$
         SELECT EXISTS (SELECT 1 FROM server_renumbering WHERE xact = txid_current()
                          AND company = zavlin_login_company()) $f$)",
};

// The backup screen's purge of the action logs. A clerk's login adds log rows and removes only
// his own company's, if any; the server itself empties every company's rows of the log tables
// there are, for a login holding an administration right in this database, and refuses any
// other with nothing deleted. It writes nothing else: the caller writes the audit row in the
// same transaction. Answers the rows removed.
QString purge_logs_sql(db::connection& c) {
    return formatted(c, QStringLiteral(R"(CREATE OR REPLACE FUNCTION zavlin_purge_action_logs() RETURNS bigint
       LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
       DECLARE
         t text;
         n bigint;
         gone bigint := 0;
       BEGIN
         IF NOT COALESCE(zavlin_holds(CAST(%L AS text[])), false) THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'the action logs are purged by an administrator only';
         END IF;
         FOREACH t IN ARRAY CAST(%L AS text[]) LOOP
           IF to_regclass('public.' || quote_ident(t)) IS NOT NULL THEN
             EXECUTE 'DELETE FROM public.' || quote_ident(t);
             GET DIAGNOSTICS n = ROW_COUNT;
             gone := gone + n;
           END IF;
         END LOOP;
         RETURN gone;
       END $f$)"),
                     {text_array(server_rights::administration_rights()), text_array(server_rights::action_log_tables())});
}

// The purge of one action log of a side (the purchase settings' purge of the purchase log): the
// rows of the login's own company in that log, for a login holding an administration right in
// this database; any other login, and any table that is not an action log, is refused with
// nothing deleted. The caller writes the marker and audit rows in the same transaction. Answers
// the rows removed.
QString purge_company_log_sql(db::connection& c) {
    return formatted(c, QStringLiteral(R"(CREATE OR REPLACE FUNCTION zavlin_purge_company_log(log text) RETURNS bigint
       LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
       DECLARE
         n bigint;
       BEGIN
         IF NOT COALESCE(zavlin_holds(CAST(%L AS text[])), false) OR zavlin_login_company() IS NULL THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'an action log is purged by an administrator only';
         END IF;
         IF log IS NULL OR NOT log = ANY (CAST(%L AS text[])) OR to_regclass('public.' || quote_ident(log)) IS NULL THEN
           RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'not an action log of this database';
         END IF;
         EXECUTE 'DELETE FROM public.' || quote_ident(log) || ' WHERE "company" = $1' USING zavlin_login_company();
         GET DIAGNOSTICS n = ROW_COUNT;
         RETURN n;
       END $f$)"),
                     {text_array(server_rights::administration_rights()), text_array(server_rights::action_log_tables())});
}

// Every table of the database with whether it holds a company and a final column.
struct table_facts {
    QString name;
    bool company = false;
    bool final = false;
};
std::vector<table_facts> tables_of(db::connection& c) {
    const db::row_set rows = c.query(QStringLiteral(
        "SELECT r.relname, bool_or(a.attname = 'company'), bool_or(a.attname = 'final') FROM pg_class r "
        "JOIN pg_namespace n ON n.oid = r.relnamespace AND n.nspname = 'public' "
        "JOIN pg_attribute a ON a.attrelid = r.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "WHERE r.relkind IN ('r', 'p') GROUP BY r.relname ORDER BY r.relname"));
    std::vector<table_facts> out;
    for (int i = 0; i < rows.record_count(); ++i)
        out.push_back({rows.value_at(i, 0).toString(), rows.value_at(i, 1).toBool(), rows.value_at(i, 2).toBool()});
    return out;
}

// The rights that turn a final document of an area without a guard of its own back: every
// un-finalising right, since an invoice's un-finalising turns back its slip and its voucher.
QStringList unfinalising_rights() {
    QStringList out;
    for (const QString& r : right_names())
        if (r.contains(QLatin1String("UNFINAL")) || r.endsWith(QLatin1String("UPDATEABLE_FINAL"))) out << r;
    return out;
}

// One table's privileges, row policies and final guard, from its rule.
void guard_table(db::connection& c, const table_facts& t) {
    using server_rights::table_use;
    const server_rights::table_rule& rule = server_rights::rule_for(t.name);
    const QString group = l1(group_role);
    const QString& table = t.name;
    // The old policies and guard go first: what follows is made from the rule alone.
    const db::row_set old = c.query(
        QStringLiteral("SELECT policyname FROM pg_policies WHERE schemaname = 'public' AND tablename = ? "
                       "AND policyname LIKE 'zavlin!_%' ESCAPE '!'"),
        {table});
    for (int i = 0; i < old.record_count(); ++i) run(c, QStringLiteral("DROP POLICY %I ON %I"), {old.value_at(i, 0), table});
    const db::row_set triggers = c.query(
        QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = to_regclass(?) AND tgname IN ('zavlin_final', 'zavlin_log', 'zavlin_renumbering', 'zavlin_open')"),
        {QStringLiteral("public.") + c.sql().quote(table)});
    for (int i = 0; i < triggers.record_count(); ++i) run(c, QStringLiteral("DROP TRIGGER %I ON %I"), {triggers.value_at(i, 0), table});
    run(c, QStringLiteral("REVOKE ALL ON TABLE %I FROM %I"), {table, group});
    run(c, QStringLiteral("ALTER TABLE %I ENABLE ROW LEVEL SECURITY"), {table});
    if (rule.use == table_use::sign_in) return;

    const QString mine = t.company ? QStringLiteral(R"("company" = (SELECT zavlin_login_company()))")
                                   : QStringLiteral("(SELECT zavlin_login_company()) IS NOT NULL");
    // Rows of no company (0 or empty) are the database's own, read by all.
    const QString readable = t.company ? QStringLiteral(R"(("company" = (SELECT zavlin_login_company()) OR )"
                                                        R"(COALESCE("company", 0) = 0) AND (SELECT zavlin_login_company()) IS NOT NULL)")
                                       : mine;
    const QString may = formatted(c, QStringLiteral("(SELECT zavlin_holds(CAST(%L AS text[])))"), {text_array(rule.rights)});
    const auto policy = [&](const char* name, const char* command, const QString& clauses) {
        c.exec(formatted(c, QStringLiteral("CREATE POLICY %I ON %I FOR ") + l1(command) + QStringLiteral(" TO %I ") + clauses,
                         {l1(name), table, group}));
    };
    policy("zavlin_read", "SELECT", QStringLiteral("USING (%1)").arg(readable));
    switch (rule.use) {
        case table_use::sign_in:
            return;
        case table_use::read_only:
            run(c, QStringLiteral("GRANT SELECT ON TABLE %I TO %I"), {table, group});
            return;
        case table_use::log:
            run(c, QStringLiteral("GRANT SELECT, INSERT ON TABLE %I TO %I"), {table, group});
            // A refusal before anyone signed in is logged under no company.
            policy("zavlin_add", "INSERT", QStringLiteral("WITH CHECK (%1)").arg(readable));
            return;
        case table_use::document_log: {
            const bool follows = c.column_exists(table, l1("sanad"));
            run(c, (follows ? QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %I TO %I")
                            : QStringLiteral("GRANT SELECT, INSERT ON TABLE %I TO %I")),
                {table, group});
            policy("zavlin_add", "INSERT", QStringLiteral("WITH CHECK (%1)").arg(readable));
            if (!follows) return;
            const QString moving = may + QStringLiteral(" AND (SELECT zavlin_renumbering())");
            policy("zavlin_change", "UPDATE", QStringLiteral("USING (%1 AND %2) WITH CHECK (%1)").arg(mine, moving));
            policy("zavlin_remove", "DELETE", QStringLiteral("USING (%1 AND %2)").arg(mine, moving));
            c.exec(formatted(c,
                             QStringLiteral("CREATE TRIGGER zavlin_log BEFORE UPDATE ON %I FOR EACH ROW WHEN "
                                            "(row_security_active(%L)) EXECUTE FUNCTION zavlin_only_columns(%L)"),
                             {table, QStringLiteral("public.") + table, QStringLiteral("{sanad}")}));
            return;
        }
        case table_use::users: {
            const QString readable_columns = column_list(c, table, {}, l1("pass_word"));
            if (!readable_columns.isEmpty())
                c.exec(formatted(c, QStringLiteral("GRANT SELECT (%s) ON TABLE %I TO %I"), {readable_columns, table, group}));
            const QString own = column_list(c, table, own_columns, QStringLiteral(""));
            if (own.isEmpty()) return;
            c.exec(formatted(c, QStringLiteral("GRANT UPDATE (%s) ON TABLE %I TO %I"), {own, table, group}));
            const QString his = mine + QStringLiteral(R"( AND "serial" = (SELECT zavlin_login_serial()))");
            policy("zavlin_own", "UPDATE", QStringLiteral("USING (%1) WITH CHECK (%1)").arg(his));
            return;
        }
        case table_use::own_rows: {
            run(c, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %I TO %I"), {table, group});
            const QString his = mine + QStringLiteral(R"( AND "serial" = (SELECT zavlin_login_serial()))");
            policy("zavlin_add", "INSERT", QStringLiteral("WITH CHECK (%1)").arg(his));
            policy("zavlin_change", "UPDATE", QStringLiteral("USING (%1) WITH CHECK (%1)").arg(his));
            policy("zavlin_remove", "DELETE", QStringLiteral("USING (%1)").arg(his));
            return;
        }
        case table_use::own_named_rows: {
            run(c, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %I TO %I"), {table, group});
            const QString his = mine + QStringLiteral(R"( AND "name" = (SELECT zavlin_login_name()))");
            policy("zavlin_add", "INSERT", QStringLiteral("WITH CHECK (%1 AND %2)").arg(mine, may));
            policy("zavlin_change", "UPDATE",
                   QStringLiteral("USING ((%1) OR (%2 AND %3)) WITH CHECK ((%1) OR (%2 AND %3))").arg(his, mine, may));
            policy("zavlin_remove", "DELETE", QStringLiteral("USING (%1 AND %2)").arg(mine, may));
            return;
        }
        case table_use::work:
            break;
    }
    run(c, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %I TO %I"), {table, group});
    policy("zavlin_add", "INSERT", QStringLiteral("WITH CHECK (%1 AND %2)").arg(mine, may));
    policy("zavlin_change", "UPDATE", QStringLiteral("USING (%1 AND %2) WITH CHECK (%1)").arg(mine, may));
    policy("zavlin_remove", "DELETE", QStringLiteral("USING (%1 AND %2)").arg(mine, may));
    if (!rule.open_columns.isEmpty()) {
        // Every user of the company changes the open columns; without one of the rule's rights,
        // nothing else of the row.
        policy("zavlin_open", "UPDATE", QStringLiteral("USING (%1) WITH CHECK (%1)").arg(mine));
        QString arguments = QStringLiteral("%L");
        db::binds values{table, QStringLiteral("public.") + table, text_array(rule.rights), text_array(rule.open_columns)};
        for (const server_rights::table_rule::opened_columns& o : rule.opened_by_right) {
            arguments += QStringLiteral(", %L, %L");
            values.push_back(text_array(o.rights));
            values.push_back(text_array(o.columns));
        }
        c.exec(formatted(c,
                         QStringLiteral("CREATE TRIGGER zavlin_open BEFORE UPDATE ON %I FOR EACH ROW WHEN "
                                        "(row_security_active(%L) AND NOT zavlin_holds(CAST(%L AS text[]))) "
                                        "EXECUTE FUNCTION zavlin_only_columns(") +
                             arguments + QLatin1Char(')'),
                         values));
    }

    if (t.final && c.column_exists(table, l1("serial")))
        c.exec(formatted(c,
                         QStringLiteral("CREATE TRIGGER zavlin_renumbering AFTER DELETE OR UPDATE OF serial ON %I "
                                        "FOR EACH ROW WHEN (row_security_active(%L)) EXECUTE FUNCTION zavlin_note_renumbering()"),
                         {table, QStringLiteral("public.") + table}));
    const server_rights::final_guard& g = rule.final;
    const bool guarded = !g.unfinal.isEmpty() || !g.final_write.isEmpty();
    if (!guarded && !t.final) return;
    // Without a guard of its own, a final row changes freely but for its turning back, which
    // needs an un-finalising right; its rows may go (a document saved again is written anew).
    server_rights::final_guard plain;
    if (!guarded) {
        plain.unfinal = unfinalising_rights();
        plain.unfinal_columns = c.sql().columns(c, table);
        for (const QString& col : plain.unfinal_columns)
            if (col != QLatin1String("final")) plain.later << col;
    }
    const server_rights::final_guard& use = guarded ? g : plain;
    if (!use.lines_of.isEmpty() && !c.table_exists(use.lines_of)) return;
    // New lines are not guarded: a new invoice stored final writes its lines after its header.
    const QString events = guarded ? QStringLiteral("UPDATE OR DELETE") : QStringLiteral("UPDATE");
    c.exec(formatted(c,
                     QStringLiteral("CREATE TRIGGER zavlin_final BEFORE ") + events +
                         QStringLiteral(" ON %I FOR EACH ROW WHEN (row_security_active(%L)) "
                                        "EXECUTE FUNCTION zavlin_final_guard(%L, %L, %L, %L, %L, %L, %L, %L)"),
                     {table, QStringLiteral("public.") + table, text_array(use.unfinal), text_array(use.renumber),
                      text_array(use.final_write), text_array(use.numbering), text_array(use.later),
                      text_array(use.unfinal_columns), use.lines_of.isEmpty() ? QStringLiteral("") : use.lines_of,
                      text_array(use.line_keys)}));
}

// Whether `role` is a member of `group`.
bool member_of(db::connection& c, const QString& role, const QString& group) {
    return c.scalar(QStringLiteral("SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                                   "JOIN pg_roles g ON g.oid = m.roleid WHERE r.rolname = ? AND g.rolname = ?"),
                    {role, group})
        .isValid();
}

// Makes `role` a member of the help authors or takes it out, where the server has that group.
void keep_help_author(db::connection& c, const QString& role, bool author) {
    const QString authors = l1(help_authors_role);
    if (!role_exists(c, authors) || !role_exists(c, role) || member_of(c, role, authors) == author) return;
    run(c, author ? QStringLiteral("GRANT %I TO %I") : QStringLiteral("REVOKE %I FROM %I"), {authors, role});
}

// The logins of this database's users: each role name with the user's serial, company and name
// as the login compares it, from the users' rows as they are now.
void note_logins(db::connection& c) {
    c.exec(QStringLiteral("DELETE FROM server_login"));
    const db::row_set users = c.query(QStringLiteral(R"(SELECT DISTINCT "serial", "company", "name" FROM "carbar" )"
                                                     R"(WHERE "serial" IS NOT NULL AND "company" IS NOT NULL)"));
    db::statement add(c, QStringLiteral("INSERT INTO server_login (role_name, company, serial, name_key) VALUES (?, ?, ?, ?) "
                                        "ON CONFLICT (role_name) DO NOTHING"));
    for (int i = 0; i < users.record_count(); ++i) {
        const int company = users.value_at(i, 1).toInt();
        const QString name = users.value_at(i, 2).toString();
        add.exec({user_role(company, name), company, users.value_at(i, 0).toInt(), user_store::login_name_key(name)});
    }
}

}  // namespace

QString user_role(int company, const QString& name) {
    const QByteArray key = user_store::login_name_key(name).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(8).toHex();
    return QStringLiteral("zavlin_u%1_%2").arg(company).arg(QString::fromLatin1(hash));
}

bool role_exists(db::connection& conn, const QString& role) {
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid();
}

bool signs_in_by_user_role(db::connection& conn) {
    if (conn.kind() != db::backend::postgres) return false;
    // A login that may make tables is the installation's owner login of old, shared by all.
    const QVariant powers = conn.scalar(QStringLiteral(
        "SELECT rolsuper OR rolcreaterole OR has_schema_privilege('public', 'CREATE') FROM pg_roles "
        "WHERE rolname = current_user"));
    return powers.isValid() && !powers.toBool();
}

bool manages_user_roles(db::connection& conn) {
    if (conn.kind() != db::backend::postgres) return false;
    const QVariant powers =
        conn.scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user"));
    // A database the administrator prepared for the users' roles holds the company names view.
    return powers.toBool() && role_exists(conn, l1(group_role)) &&
           conn.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {QStringLiteral("public.") + l1(company_names_view)})
               .toBool();
}

void prepare_server(db::connection& admin, const QString& list_login, const QString& list_password) {
    make_role(admin, l1(group_role), QStringLiteral("NOLOGIN ") + no_powers);
    make_role(admin, l1(help_authors_role), QStringLiteral("NOLOGIN ") + no_powers);
    make_role(admin, list_login, QStringLiteral("NOLOGIN ") + no_powers);
    const QString& list = list_login;
    run(admin, QStringLiteral("ALTER ROLE %I LOGIN ") + no_powers + QStringLiteral(" PASSWORD %L"),
        {list, db::password_verifier(admin, list, list_password)});
}

void prepare_database(db::connection& admin, const QString& list_login) {
    const QString group = l1(group_role);
    const QString& list = list_login;
    db::transaction tx(admin);
    admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    run(admin, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I, %I"), {group, list});
    run(admin, QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I"),
        {admin.scalar(QStringLiteral("SELECT current_database()")), group});
    run(admin, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"),
        {admin.scalar(QStringLiteral("SELECT current_database()")), list});
    // Nothing is the clerks' by default: what they may do with each table is its rule's (a
    // server set up before the rules had every table and sequence granted whole).
    run(admin, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I, %I"), {group, list});
    run(admin, QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I, %I"), {group, list});
    run(admin, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM %I"), {group});
    run(admin, QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON SEQUENCES FROM %I"), {group});
    admin.exec(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC"));

    admin.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS server_login (role_name text PRIMARY KEY, "
                              "company integer NOT NULL, serial integer NOT NULL, name_key text NOT NULL)"));
    if (admin.table_exists(l1("carbar_login_fail"))) {
        // One count per company and name, so that a failure is counted by one statement.
        admin.exec(QStringLiteral("DELETE FROM carbar_login_fail a USING carbar_login_fail b WHERE a.company = b.company "
                                  "AND a.name = b.name AND (a.fails, a.ctid) < (b.fails, b.ctid)"));
        admin.exec(QStringLiteral(
            "CREATE UNIQUE INDEX IF NOT EXISTS carbar_login_fail_key ON carbar_login_fail (company, name)"));
    }
    if (admin.table_exists(l1("carbar"))) {
        for (const char* sql : functions_sql) admin.exec(QString::fromUtf8(sql));
        admin.exec(QString::fromUtf8(only_columns_sql));
        for (const char* sql : renumbering_sql) admin.exec(QString::fromUtf8(sql));
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION zavlin_note_renumbering() FROM PUBLIC"));
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION zavlin_renumbering() FROM PUBLIC"));
        run(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION zavlin_renumbering() TO %I"), {group});
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION zavlin_only_columns() FROM PUBLIC"));
        admin.exec(purge_logs_sql(admin));
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION zavlin_purge_action_logs() FROM PUBLIC"));
        run(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION zavlin_purge_action_logs() TO %I"), {group});
        admin.exec(purge_company_log_sql(admin));
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION zavlin_purge_company_log(text) FROM PUBLIC"));
        run(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION zavlin_purge_company_log(text) TO %I"), {group});
        for (const char* f : {"zavlin_login_company()", "zavlin_login_serial()", "zavlin_login_name()",
                              "zavlin_holds(text[])", "zavlin_sign_in(integer, text, integer)", "zavlin_final_guard()"})
            admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(l1(f)));
        for (const char* f : {"zavlin_login_company()", "zavlin_login_serial()", "zavlin_login_name()",
                              "zavlin_holds(text[])", "zavlin_sign_in(integer, text, integer)"})
            run(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION ") + l1(f) + QStringLiteral(" TO %I"), {group});
        if (admin.table_exists(l1("carbar_login_fail")))
            run(admin, QStringLiteral("GRANT EXECUTE ON FUNCTION zavlin_sign_in(integer, text, integer) TO %I"), {list});
        note_logins(admin);
        for (const table_facts& t : tables_of(admin)) guard_table(admin, t);
        // The administrators of this year write the help topics (a user's later save in any
        // year keeps his place there from then on).
        const db::row_set authors = admin.query(QStringLiteral(
            R"(SELECT DISTINCT "company", "name" FROM "carbar" WHERE "company" IS NOT NULL AND )"
            R"(upper(btrim("menu_ability")) IN ('MENU_AMKAN_CARBAR', 'MENU_AMKAN_UPDATEABLE'))"));
        for (int i = 0; i < authors.record_count(); ++i)
            keep_help_author(admin, user_role(authors.value_at(i, 0).toInt(), authors.value_at(i, 1).toString()), true);
    }
    if (admin.table_exists(l1("company"))) {
        run(admin, QStringLiteral(R"(CREATE OR REPLACE VIEW %I AS SELECT "serial", "name" FROM "company")"),
            {l1(company_names_view)});
        run(admin, QStringLiteral("GRANT SELECT ON %I TO %I"), {l1(company_names_view), list});
    }
    tx.commit();
}

void prepare_help_database(db::connection& admin) {
    const QString group = l1(group_role);
    const QString authors = l1(help_authors_role);
    db::transaction tx(admin);
    admin.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    run(admin, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"), {admin.scalar(QStringLiteral("SELECT current_database()")), group});
    run(admin, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I"), {group});
    run(admin, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I, %I"), {group, authors});
    run(admin, QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I, %I"), {group, authors});
    if (admin.table_exists(l1("help_system"))) {
        admin.exec(QStringLiteral("REVOKE ALL ON TABLE help_system FROM PUBLIC"));
        run(admin, QStringLiteral("GRANT SELECT ON TABLE help_system TO %I"), {group});
        run(admin, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE help_system TO %I"), {authors});
    }
    tx.commit();
}

sign_in_delay slow_down_wrong_passwords(db::connection& admin, int milliseconds) {
    if (admin.scalar(QStringLiteral("SELECT 'auth_delay' = ANY (string_to_array(replace(current_setting("
                                    "'shared_preload_libraries'), ' ', ''), ',')) AND COALESCE(NULLIF(current_setting("
                                    "'auth_delay.milliseconds', true), ''), '0') NOT IN ('0', '0ms')"))
            .toBool())
        return sign_in_delay::active;
    if (!admin.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        return sign_in_delay::not_set;
    // The module's file in the server's library folder: a library named for loading at start
    // that is not there would keep the server from starting at all.
    const bool present =
        admin.scalar(QStringLiteral("SELECT bool_or((pg_stat_file(c.setting || '/auth_delay' || s, true)).size IS NOT NULL) "
                                    "FROM pg_config c CROSS JOIN unnest(CAST('{.so,.dll,.dylib}' AS text[])) s "
                                    "WHERE c.name = 'PKGLIBDIR'"))
            .toBool();
    if (!present) return sign_in_delay::not_set;
    // The module's setting is known to this session once the module is loaded here.
    admin.exec(QStringLiteral("LOAD 'auth_delay'"));
    run(admin, QStringLiteral("ALTER SYSTEM SET auth_delay.milliseconds = %L"), {QString::number(milliseconds)});
    // The libraries loaded at start as the server's settings files name them now (a change
    // written before and not yet loaded included), with auth_delay after them.
    const QString libraries = admin.scalar(QStringLiteral(
        "SELECT string_agg(quote_literal(l), ', ' ORDER BY n) FROM (SELECT l, n FROM unnest(string_to_array(replace("
        "COALESCE((SELECT setting FROM pg_file_settings WHERE name = 'shared_preload_libraries' ORDER BY seqno DESC "
        "LIMIT 1), current_setting('shared_preload_libraries')), ' ', ''), ',')) WITH ORDINALITY AS t(l, n) "
        "WHERE l <> '' AND l <> 'auth_delay' UNION ALL SELECT 'auth_delay', 1000000) libraries")).toString();
    admin.exec(QStringLiteral("ALTER SYSTEM SET shared_preload_libraries = ") + libraries);
    return sign_in_delay::at_restart;
}

void keep_user_role(db::connection& admin, const std::optional<user_login>& before, const user_login& now,
                    const QString& password) {
    const QString role = user_role(now.company, now.name);
    if (before) {
        const QString old = user_role(before->company, before->name);
        if (old != role && role_exists(admin, old)) {
            // The new name's login belongs to another user (of this company in another fiscal
            // year): two people are never made one login, and the renamed user's old login is
            // not left behind able to sign in. The users screen's transaction rolls back whole.
            if (role_exists(admin, role))
                throw refusal(QStringLiteral(" كاربري با اين نام در سرور ( در سال مالي ديگري ) وجود دارد .... تغيير نام "
                                             "كاربر امكان پذير نيست "));
            run(admin, QStringLiteral("ALTER ROLE %I RENAME TO %I"), {old, role});
        }
    }
    const QString login = now.disabled ? QStringLiteral("NOLOGIN ") : QStringLiteral("LOGIN ");
    if (!role_exists(admin, role)) {
        if (password.isEmpty())
            throw refusal(QStringLiteral(" براي ورود اين کاربر به سرور رمز عبور جديد لازم است "));
        run(admin, QStringLiteral("CREATE ROLE %I ") + login + no_powers + QStringLiteral(" INHERIT IN ROLE %I"),
            {role, l1(group_role)});
    } else {
        run(admin, QStringLiteral("ALTER ROLE %I ") + login + no_powers, {role});
        run(admin, QStringLiteral("GRANT %I TO %I"), {l1(group_role), role});
    }
    if (!password.isEmpty())
        run(admin, QStringLiteral("ALTER ROLE %I PASSWORD %L"), {role, db::password_verifier(admin, role, password)});
    keep_help_author(admin, role, now.administrator && !now.disabled);
    if (admin.table_exists(l1("server_login"))) note_logins(admin);
}

void drop_user_role(db::connection& admin, int company, const QString& name) {
    const QString role = user_role(company, name);
    if (admin.table_exists(l1("server_login")))
        admin.exec(QStringLiteral("DELETE FROM server_login WHERE role_name = ?"), {role});
    run(admin, QStringLiteral("DROP ROLE IF EXISTS %I"), {role});
}

void change_own_password(db::connection& own, const QString& password) {
    const QString me = own.scalar(QStringLiteral("SELECT current_user")).toString();
    run(own, QStringLiteral("ALTER ROLE %I PASSWORD %L"), {me, db::password_verifier(own, me, password)});
}

}  // namespace session::server_roles
