/*
 * Moves the program's settings between QSettings and the fields of one object. The tables of
 * choices, options and file keys drive the constructor, Load and Save alike, so an entry added to
 * a table is handled in all three. Load replaces unusable values with defaults and notes the keys
 * of many of them in m_Problems, which it clears at the start. Column layout is stored as four
 * parallel lists that LoadColumns lays over the columns handed in by the caller. Reset deletes
 * stored groups only and leaves the fields as they are.
 */
#include "app/cSettingsStore.h"

#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/AppError.h"
#include "platform/ConnectionString.h"

#include <QSettings>

#include <cmath>

namespace {

const QString kVersion = QStringLiteral("Version");
const QString kFiles = QStringLiteral("Files");
const QString kSettings = QStringLiteral("Settings");
// Must stay the same as the section name used by cMRUList, whose stored paths Reset deletes
// through it.
const QString kMRUFiles = QStringLiteral("MRUFiles");

QString Key(const QString& group, const QString& key) {
    // QSettings takes the slash as a group separator, so this reaches the same value as beginGroup
    // followed by the bare key.
    return group + u'/' + key;
}

} // namespace

// The numbers are the default index and the count of choices: BandIndex accepts 0 to 4 and starts
// at 4.
const QList<cSettingsStore::Choice>& cSettingsStore::Choices() {
    static const QList<Choice> choices{
        {"PowerUnitIndex", "mnuPowerUnitsValue", 0, 2},
        {"PatternPrecisionDecimalPlaces", "mnuPatternLossPrecisionValue", 1, 2},
        {"BandIndex", "mnuFrequencyBand", 4, 5},
        {"ArraySeparatorIndex", "mnuArraySeparatorChar", 0, 2},
        {"DuplicateDistanceIndex", "mnuDuplicateDistanceOption", 0, 6},
    };
    return choices;
}

const QList<cSettingsStore::Option>& cSettingsStore::Options() {
    static const QList<Option> options{
        {"CleanStatListSiteName", "mnuStatListCleanupSiteName", false, false},
        {"TechRegUseNGR", "mnuTechRegUseNGR", true, false},
        {"KmlUseExtendedData", "mnuKMLExtendedData", true, true},
        {"DuplicateIgnoreAssignmentID", "mnuDuplicateIgnoreAssignmentID", true, true},
        {"ExtendedErrors", "mnuExtendedErrors", true, true},
        {"AntennaPatternIsGraphical", "mnuPatternShowGraphical", true, true},
        {"AntennaPatternInterpolation", "mnuPatternInterpolation", true, true},
        {"AutoLaunchExports", "mnuAutoLaunch", true, true},
        {"ClearStation2Table", "mnuATDIClearTables", true, true},
        {"Chester97HasPatternFile", "mnuCEPTCommentsPattern", true, true},
        {"GreyBackground", "mnuGreybackdrop", false, true},
        {"LabelAutoPlacement", "mnuMapLabelPlacement", true, true},
        {"LabelReduceRepeats", "mnuMapRepeatedLabels", true, true},
        {"ShowSimpleIcon", "mnuMapShowSimpleIcon", true, true},
        {"ShowScaleBar", "mnuMapShowScaleBar", true, true},
    };
    return options;
}

// VertexFile is not in this list; the constructor, Load and Save each handle it separately.
const QStringList& cSettingsStore::FileKeys() {
    static const QStringList keys{
        QStringLiteral("AtdiMdbFile"), QStringLiteral("AtdiEwxFile"), QStringLiteral("OfcomFile"),
        QStringLiteral("EbubcFile"),   QStringLiteral("EbubcV2File"), QStringLiteral("WiesbadenFile"),
        QStringLiteral("ChesterFile"), QStringLiteral("LegbacFile"),  QStringLiteral("ChirPlusFile"),
        QStringLiteral("UKPMFile"),    QStringLiteral("SbsFile"),     QStringLiteral("StatListFile"),
        QStringLiteral("eNotice"),     QStringLiteral("Ge84PlnFile"), QStringLiteral("KmlFile"),
        QStringLiteral("CsvFile"),     QStringLiteral("BrificFile"),  QStringLiteral("CorvadineFile"),
    };
    return keys;
}

bool cSettingsStore::IsReadOnlyFileKey(const QString& key) {
    // Load reads these keys like the others, but Save skips them, so a stored value stays as it
    // was even if the field has changed.
    return key == u"OfcomFile" || key == u"SbsFile" || key == u"StatListFile";
}

QString cSettingsStore::DefaultFile(const QString& key) {
    if (key == u"AtdiMdbFile") return QStringLiteral("C:\\ATDI\\ICS telecom\\ICSTel2K2.mdb");
    if (key == u"Ge84PlnFile") return QStringLiteral("C:\\Br_soft\\GE84PLN\\database\\Ge84.mdb");
    if (key == u"BrificFile") return QStringLiteral("C:\\Br_soft\\TERRASYS\\TERRAQ\\Data\\TERRABASEBETA.MDB");
    // Other keys start without a file.
    return QString();
}

QString cSettingsStore::DefaultKmlIcon() {
    return QStringLiteral("http://maps.google.com/mapfiles/kml/pushpin/wht-pushpin.png");
}

QString cSettingsStore::DefaultAtdiSqlConnection() {
    return QStringLiteral("Provider=SQLNCLI10.1;Integrated Security=SSPI;Persist Security Info=False;"
                          "User ID=\"\";Initial Catalog=ICSTEL2K2SQL;Data Source=") +
           mString::ComputerName() + QStringLiteral("\\SQLEXPRESS;Initial File Name=\"\";Server SPN=\"\"");
}

// Fills in the defaults that Load also falls back on, so the tables and texts have values before
// anything is loaded.
cSettingsStore::cSettingsStore() {
    for (const QString& key : FileKeys())
        Files.insert(key, DefaultFile(key));
    Files.insert(QStringLiteral("VertexFile"), QString());
    KmlIcon = DefaultKmlIcon();
    AtdiSqlConnection = DefaultAtdiSqlConnection();
    // Load spells out this default again, as it does the one for ItuEffectiveHeightServer. Change
    // both places together, or a new store and one loaded from empty settings will differ.
    FontName = QStringLiteral("Lucida Console");
    CountryFilter = QStringList{QStringLiteral("*")};
    for (const Choice& choice : Choices())
        ChoiceValues.insert(QLatin1String(choice.Key), choice.Default);
    for (const Option& option : Options())
        OptionValues.insert(QLatin1String(option.Key), option.Default);
    ItuEffectiveHeightServer = QStringLiteral("http://www.itu.int");
}

QString cSettingsStore::JoinList(const QStringList& items) {
    QStringList escaped;
    escaped.reserve(items.size());
    for (QString item : items) {
        // Backslashes must be doubled before commas are escaped; the other way round, the
        // backslash added for a comma would itself be doubled and the comma would split the item
        // when read.
        item.replace(u'\\', QStringLiteral("\\\\"));
        item.replace(u',', QStringLiteral("\\,"));
        escaped << item;
    }
    return escaped.join(u',');
}

// Reverses JoinList: the text a\,b,c gives the two items "a,b" and "c". Empty text gives one empty
// item, not an empty list, so callers that need none must test for it first.
QStringList cSettingsStore::SplitList(const QString& text) {
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A backslash escapes only a following backslash or comma. Before anything else, or at the
        // end of the text, it is kept as an ordinary character.
        if (ch == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u'\\' || text.at(i + 1) == u',')) {
            // Takes the escaped character and steps past it, so that it is not examined again as a
            // separator or a new escape.
            item += text.at(++i);
        } else if (ch == u',') {
            items << item;
            item.clear();
        } else {
            item += ch;
        }
    }
    // The last item has no comma after it; "a," therefore gives "a" and an empty item.
    items << item;
    return items;
}

QString cSettingsStore::ReadText(QSettings& settings, const QString& key, const QString& fallback) {
    // The fallback applies only to a missing key. A key stored with empty text returns that empty
    // text, unlike in ReadNumber, ReadChoice and ReadOption, which treat it as missing.
    return settings.value(key, fallback).toString();
}

double cSettingsStore::ReadNumber(QSettings& settings, const QString& key, double fallback) {
    const QString text = settings.value(key).toString();
    if (text.isEmpty()) return fallback;
    if (!mConvert::IsNumeric(text)) {
        // Text that is present but not numeric is noted as a problem; a missing or empty value
        // takes the fallback silently.
        m_Problems << key;
        return fallback;
    }
    return mConvert::LeadingNumber(text);
}

int cSettingsStore::ReadChoice(QSettings& settings, const Choice& choice) {
    const QString key = Key(kSettings, QLatin1String(choice.Key));
    const QString text = settings.value(key).toString();
    if (text.isEmpty()) return choice.Default;
    const double index = mConvert::RoundHalfEven(mConvert::LeadingNumber(text));
    // The range is tested while the value is still a double, so a huge number cannot overflow the
    // conversion to int. For BandIndex, with five choices, a stored 5 is noted and replaced by 4.
    if (!mConvert::IsNumeric(text) || index < 0 || index >= choice.Count) {
        m_Problems << key;
        return choice.Default;
    }
    return int(index);
}

bool cSettingsStore::ReadOption(QSettings& settings, const Option& option) {
    const QString key = Key(kSettings, QLatin1String(option.Key));
    const QString text = settings.value(key).toString().trimmed();
    if (text.isEmpty()) return option.Default;
    if (const std::optional<bool> value = mConvert::ParseBool(text)) return *value;
    m_Problems << key;
    return option.Default;
}

// Overwrites the fields from the store. The caller passes the columns in collection order with
// their default titles, widths and positions, and whatever the store does not mention stays as
// passed.
void cSettingsStore::Load(QSettings& settings, QList<Column> columns) {
    m_Problems.clear();

    const QString major = settings.value(Key(kVersion, QStringLiteral("Major"))).toString();
    const QString minor = settings.value(Key(kVersion, QStringLiteral("Minor"))).toString();
    const QString build = settings.value(Key(kVersion, QStringLiteral("Build"))).toString();
    const auto differs = [](const QString& stored, int running) {
        return stored.compare(QString::number(running), Qt::CaseInsensitive) != 0;
    };
    // Without a stored major number there is nothing to compare, so a new store does not count as
    // a version change. Once a major number exists, a missing minor or build number counts as
    // different.
    m_VersionChanged = !major.isEmpty() && (differs(major, AppMajorVersion) ||
                                            differs(minor, AppMinorVersion) || differs(build, AppRevision));

    VertexAdministration =
        ReadText(settings, Key(kSettings, QStringLiteral("VertexAdministration")), QString());
    Files.insert(QStringLiteral("VertexFile"),
                 ReadText(settings, Key(kFiles, QStringLiteral("VertexFile")), {}));
    for (const QString& key : FileKeys())
        Files.insert(key, ReadText(settings, Key(kFiles, key), DefaultFile(key)));

    KmlIcon = ReadText(settings, Key(kSettings, QStringLiteral("KmlIcon")), DefaultKmlIcon());
    // Set before the conversion so that 255 remains when ToLong throws. Text that is not numeric
    // does not get that far: ReadNumber has already noted it and returned 255.
    KmlIconTransparency = 255;
    const QString transparencyKey = Key(kSettings, QStringLiteral("KmlIconTransparency"));
    try {
        KmlIconTransparency =
            mConvert::ToLong(mConvert::RoundHalfEven(ReadNumber(settings, transparencyKey, 255)));
    } catch (const AppError&) {
        m_Problems << transparencyKey;
    }
    AtdiSqlConnection =
        ReadText(settings, Key(kSettings, QStringLiteral("AtdiSqlConnection")), DefaultAtdiSqlConnection());

    LoadColumns(settings, std::move(columns));

    Administration = ReadText(settings, Key(kSettings, QStringLiteral("Administration")), QString());
    Email = ReadText(settings, Key(kSettings, QStringLiteral("Email")), QString());
    FontName =
        ReadText(settings, Key(kSettings, QStringLiteral("FontName")), QStringLiteral("Lucida Console"));
    FontSize = ReadNumber(settings, Key(kSettings, QStringLiteral("FontSize")), 9);
    // A numeric size of zero or less passes ReadNumber, so it is caught here.
    if (FontSize <= 0) {
        m_Problems << Key(kSettings, QStringLiteral("FontSize"));
        FontSize = 9;
    }
    // Codes are split at plain commas without escapes, matching the plain join in Save, so a code
    // cannot contain a comma. Stored empty text gives one empty element, which the import filter
    // treats like "*".
    CountryFilter =
        ReadText(settings, Key(kSettings, QStringLiteral("CountryFilter")), QStringLiteral("*")).split(u',');

    // Unlike ReadNumber, this does not test the whole text with IsNumeric and notes no problem
    // itself.
    const auto leading = [&](const QString& key, const QString& fallback) {
        return mConvert::LeadingNumber(ReadText(settings, Key(kSettings, key), fallback));
    };
    const QString distanceKey = Key(kSettings, QStringLiteral("DistanceFilter"));
    try {
        DistanceFilter =
            mConvert::ToLong(mConvert::RoundHalfEven(leading(QStringLiteral("DistanceFilter"), "0")));
    } catch (const AppError&) {
        m_Problems << distanceKey;
        // Zero means no distance limit, so a number that cannot be converted turns the filter off.
        DistanceFilter = 0;
    }
    // The fallback lies outside the range of valid degrees, which the import filter takes as no
    // reference point.
    FilterLatitude = leading(QStringLiteral("FilterLatitude"), QStringLiteral("-9999"));
    FilterLongitude = leading(QStringLiteral("FilterLongitude"), QStringLiteral("-9999"));

    for (const Choice& choice : Choices())
        ChoiceValues.insert(QLatin1String(choice.Key), ReadChoice(settings, choice));
    for (const Option& option : Options())
        OptionValues.insert(QLatin1String(option.Key), ReadOption(settings, option));

    ItuEffectiveHeightServer = ReadText(settings, Key(kSettings, QStringLiteral("ItuEffectiveHeightServer")),
                                        QStringLiteral("http://www.itu.int"));
}

// Entry i of each stored list describes the same column. Where keys are stored, they decide which
// column that is, so the layout survives columns being added or rearranged; without keys, entry i
// belongs to the column at position i. Finally the display positions are checked as a whole.
void cSettingsStore::LoadColumns(QSettings& settings, QList<Column> columns) {
    const auto list = [&](const char* key) {
        const QString text = settings.value(Key(kSettings, QLatin1String(key))).toString();
        // SplitList would turn empty text into one empty entry, which would then be applied to a
        // column as if it had been stored.
        return text.isEmpty() ? QStringList() : SplitList(text);
    };
    const QStringList orders = list("ColumnOrder");
    const QStringList widths = list("ColumnWidth");
    const QStringList titles = list("ColumnTitle");
    const QStringList keys = list("ColumnKey");

    const auto apply = [&](Column& column, qsizetype i) {
        // The lists may differ in length; where one has no entry for i, the column keeps that
        // property.
        if (i < orders.size()) {
            const double order = mConvert::RoundHalfEven(mConvert::LeadingNumber(orders[i]));
            // Positions count from 1 to the number of columns. One outside is noted, and the
            // column keeps the position it came with.
            if (order >= 1 && order <= columns.size())
                column.Order = int(order);
            else
                m_Problems << Key(kSettings, QStringLiteral("ColumnOrder"));
        }
        if (i < widths.size()) {
            const double width = mConvert::RoundHalfEven(mConvert::LeadingNumber(widths[i]));
            // The limit keeps the conversion to int in range. The sign tells shown from hidden:
            // 120 gives Width 120 and RememberedWidth -120, while -120 gives Width 0 and
            // RememberedWidth 120, so a hidden column keeps its former width.
            if (std::abs(width) < 1e6) {
                column.RememberedWidth = -int(width);
                column.Width = width > 0 ? int(width) : 0;
            } else {
                m_Problems << Key(kSettings, QStringLiteral("ColumnWidth"));
            }
        }
        // An empty stored title leaves the column's own title in place.
        if (i < titles.size() && !titles[i].isEmpty()) column.Title = titles[i];
    };

    if (!keys.isEmpty()) {
        QHash<QString, int> byKey;
        for (int n = 0; n < columns.size(); ++n)
            byKey.insert(columns[n].Key, n);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const auto found = byKey.constFind(keys[i]);
            // The key of a column that no longer exists is noted and skipped; i still advances, so
            // the later entries stay matched to their keys.
            if (found == byKey.constEnd()) {
                m_Problems << Key(kSettings, QStringLiteral("ColumnKey"));
                continue;
            }
            apply(columns[*found], i);
        }
    } else {
        for (qsizetype n = 0; n < columns.size(); ++n)
            apply(columns[n], n);
    }
    // Display positions must stay a permutation; a damaged list keeps the
    // collection order.
    QList<bool> taken(columns.size(), false);
    bool valid = true;
    for (const Column& column : columns) {
        // The range test comes first because the position is used as an index into taken. With
        // three columns at 1, 3 and 3, the third finds its place taken.
        if (column.Order < 1 || column.Order > columns.size() || taken[column.Order - 1]) {
            valid = false;
            break;
        }
        taken[column.Order - 1] = true;
    }
    if (!valid) {
        m_Problems << Key(kSettings, QStringLiteral("ColumnOrder"));
        // Renumbers every column, as one clash leaves no way to tell which position was meant.
        // Widths and titles already applied are kept.
        for (int n = 0; n < columns.size(); ++n)
            columns[n].Order = n + 1;
    }
    // ColumnOrder and the other column keys can be noted once per column, and ColumnOrder again by
    // the check above.
    m_Problems.removeDuplicates();
    Columns = std::move(columns);
}

// Writes the fields back in the form Load expects. The running version goes in too, so the next
// Load compares against it.
void cSettingsStore::Save(QSettings& settings) const {
    settings.setValue(Key(kVersion, QStringLiteral("Major")), QString::number(AppMajorVersion));
    settings.setValue(Key(kVersion, QStringLiteral("Minor")), QString::number(AppMinorVersion));
    settings.setValue(Key(kVersion, QStringLiteral("Build")), QString::number(AppRevision));

    settings.setValue(Key(kSettings, QStringLiteral("VertexAdministration")), VertexAdministration);
    settings.setValue(Key(kFiles, QStringLiteral("VertexFile")), File(QStringLiteral("VertexFile")));
    for (const QString& key : FileKeys())
        if (!IsReadOnlyFileKey(key)) settings.setValue(Key(kFiles, key), File(key));

    const auto set = [&](const char* key, const QString& value) {
        settings.setValue(Key(kSettings, QLatin1String(key)), value);
    };
    set("KmlIcon", KmlIcon);
    set("KmlIconTransparency", QString::number(KmlIconTransparency));
    // A password is never kept in the store.
    set("AtdiSqlConnection", ConnectionString::StripPassword(AtdiSqlConnection));
    set("Administration", Administration);
    set("Email", Email);
    set("FontName", FontName);
    set("FontSize", QString::number(FontSize, 'g', 15));
    set("CountryFilter", CountryFilter.join(u','));
    set("DistanceFilter", QString::number(DistanceFilter));
    set("FilterLatitude", QString::number(FilterLatitude, 'g', 15));
    set("FilterLongitude", QString::number(FilterLongitude, 'g', 15));
    // An option whose Written flag is false is read by Load but not saved, so a change to it lasts
    // only until the next Load.
    for (const Option& option : Options())
        if (option.Written)
            set(option.Key,
                mConvert::BoolText(OptionValues.value(QLatin1String(option.Key), option.Default)));
    for (const Choice& choice : Choices()) {
        const int index = ChoiceValues.value(QLatin1String(choice.Key), -1);
        // A choice missing from the map gives -1 and is skipped, which leaves its stored value
        // alone.
        if (index >= 0) set(choice.Key, QString::number(index));
    }

    // All four lists are filled in one pass so that their entries stay aligned. Orders and widths
    // are plain numbers and can be joined as they are; titles and keys may contain commas and need
    // JoinList.
    QStringList orders, widths, titles, keys;
    for (const Column& column : Columns) {
        orders << QString::number(column.Order);
        // Stores a hidden column's remembered width with its sign reversed: Width 0 with
        // RememberedWidth 120 is written as -120, which LoadColumns turns back into the same pair.
        widths << QString::number(column.Width > 0 ? column.Width : -column.RememberedWidth);
        titles << column.Title;
        keys << column.Key;
    }
    set("ColumnOrder", orders.join(u','));
    set("ColumnWidth", widths.join(u','));
    set("ColumnTitle", JoinList(titles));
    set("ColumnKey", JoinList(keys));
    set("ItuEffectiveHeightServer", ItuEffectiveHeightServer);
}

// Index 0 deletes the Settings group, including the column layout and the import filters. Any
// other index deletes the file paths and the recent files. The stored version survives both, and
// the new state is seen only after another Load.
void cSettingsStore::Reset(QSettings& settings, int index) {
    if (index == 0) {
        settings.remove(kSettings);
    } else {
        settings.remove(kFiles);
        settings.remove(kMRUFiles);
    }
}
