// The connection texts of the database adapters and the settings: keyword
// parsing, the password removal for storing, and the translation for the
// database layer. A stored text holds no password.

#include "FuzzInput.h"
#include "platform/ConnectionString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ConnectionString;
    const QString text = FuzzInput::Text1252(data, size);
    const QList<Keyword> keywords = Parse(text);
    Value(keywords, {"Data Source", "DBQ", "Database"});
    OdbcValue(text);

    const QString stored = StripPassword(text);
    for (const Keyword& keyword : Parse(stored)) {
        const QString name = keyword.name.trimmed();
        if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0)
            FuzzInput::Fail("a stored connection text keeps a password");
    }

    for (const bool forceOdbc : {false, true}) {
        const Translation t = Translate(text, forceOdbc);
        t.NeedsPassword();
        t.OdbcWithLogin();
    }
    return 0;
}
