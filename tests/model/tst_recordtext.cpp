#include "TestSupport.h"
#include "model/cBCStation.h"
#include "model/cRecordText.h"

#include <QtTest>

#include <cmath>
#include <thread>
#include <vector>

class TestRecordText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Every kind of text comes back as it was set, from a QString and from a
    // view, with null and empty kept apart.
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("one") << QStringLiteral("G");
        QTest::newRow("seven") << QStringLiteral("L500000");
        QTest::newRow("eight") << QStringLiteral("G/123456");
        QTest::newRow("uuid") << QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        QTest::newRow("latin1 short") << QString::fromUtf8("K\xC3\xB6ln\xC3\xBF");
        QTest::newRow("latin1 long") << QString::fromUtf8("Z\xC3\xBCrich \xC2\xA0 Uetliberg \xC3\xB1");
        QTest::newRow("nul inside") << QStringView(u"a\0b", 3).toString();
        QTest::newRow("wide short") << QString::fromUtf8("\xC5\x81\xC3\xB3"
                                                         "d\xC5\xBA");
        QTest::newRow("wide long") << QString::fromUtf8(
            "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 Thessaloniki");
        QTest::newRow("first above latin1") << QString(QChar(0x100));
        QTest::newRow("surrogates") << QString::fromUtf8("Radio \xF0\x9F\x93\xBB FM");
        QTest::newRow("long") << QString(5000, u'x');
    }
    void roundTrip() {
        QFETCH(QString, text);
        for (const cRecordText& held : {cRecordText(text), cRecordText(QStringView(text))}) {
            const QString back = held.toString();
            QCOMPARE(back, text);
            QCOMPARE(back.isNull(), text.isNull());
            QCOMPARE(held.isNull(), text.isNull());
            QCOMPARE(held.isEmpty(), text.isEmpty());
            QCOMPARE(held.size(), text.size());
            QVERIFY(QAnyStringView::equal(held.view(), text));
            QString appended = QStringLiteral(">");
            held.visit([&appended](auto chars) { appended += chars; });
            QCOMPARE(appended, QStringLiteral(">") + text);
            const cRecordText copy = held;
            QVERIFY(copy == held);
            QCOMPARE(copy.toString(), text);
        }
        QVERIFY(!(cRecordText(text) == cRecordText(text + u'!')));
    }

    // A text set from a QString keeps its characters when that QString is
    // changed afterwards, and the next record set from it gets the new ones.
    void setFromAChangingString() {
        QString source = QStringLiteral("BRIFIC: 'D:\\ITU\\terrasys.mdb'");
        const cRecordText first(source);
        const cRecordText second(source);
        source.append(QStringLiteral(" dated 14/03/2023"));
        const cRecordText third(source);
        source[0] = u'b';
        QCOMPARE(first.toString(), QStringLiteral("BRIFIC: 'D:\\ITU\\terrasys.mdb'"));
        QCOMPARE(second.toString(), QStringLiteral("BRIFIC: 'D:\\ITU\\terrasys.mdb'"));
        QCOMPARE(third.toString(), QStringLiteral("BRIFIC: 'D:\\ITU\\terrasys.mdb' dated 14/03/2023"));
    }

    // A null text never equals an empty one.
    void nullNeverEqualsEmpty() {
        const cRecordText null;
        for (const cRecordText& empty : {cRecordText(QStringLiteral("")), cRecordText(QStringView(u""))}) {
            QVERIFY(!(null == empty));
            QVERIFY(!(empty == null));
        }
        QVERIFY(null == cRecordText(QString()));
        QVERIFY(cRecordText(QStringLiteral("")) == cRecordText(QStringView(u"")));
    }

    // Texts made and dropped one after another, more than are kept as read,
    // never read as another text that had the same place in memory.
    void readingNeverGivesAnEarlierText() {
        for (int i = 0; i < 5000; ++i) {
            const QString expected = QStringLiteral("Site number %1").arg(i);
            const cRecordText text{QStringView(expected)};
            QCOMPARE(text.toString(), expected);
            const cRecordText small{QStringView(QString::number(i % 1000))};
            QCOMPARE(small.toString(), QString::number(i % 1000));
        }
    }

    // A text read from a record stays as it was when the record changes it
    // or is gone.
    void readTextOutlivesTheRecord() {
        auto station = std::make_unique<cBCStation>();
        station->setSiteName(QStringLiteral("Sutton Coldfield"));
        station->setCountry(QStringLiteral("G"));
        const QString name = station->SiteName();
        const QString country = station->Country();
        station->setSiteName(QStringLiteral("Wrotham"));
        station->setCountry(QStringLiteral("F"));
        QCOMPARE(station->SiteName(), QStringLiteral("Wrotham"));
        station.reset();
        QCOMPARE(name, QStringLiteral("Sutton Coldfield"));
        QCOMPARE(country, QStringLiteral("G"));
    }

    // Threads that copy and read the same texts each read them right.
    void threadsReadSharedTexts() {
        std::vector<cRecordText> texts;
        for (int i = 0; i < 64; ++i)
            texts.emplace_back(QStringView(QStringLiteral("Shared text %1 of the import").arg(i)));
        std::vector<int> failures(4, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&texts, &failures, t] {
                for (int round = 0; round < 2000; ++round) {
                    const int i = (round * 7 + t) % 64;
                    const cRecordText copy = texts[std::size_t(i)];
                    if (copy.toString() != QStringLiteral("Shared text %1 of the import").arg(i))
                        ++failures[std::size_t(t)];
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failures, std::vector<int>(4, 0));
    }

    // Texts set and read by the destructor of a thread-local object that
    // outlives the thread's cache of texts come back as they were.
    void textsAfterTheThreadsCacheIsGone() {
        // Made before the thread's first text, so destroyed after its cache.
        struct LateReader {
            QString source;
            cRecordText read;
            QStringList* out = nullptr;
            ~LateReader() {
                if (!out) return;
                QStringList texts{read.toString(), cRecordText(source).toString()};
                // Strings of the same size take back memory freed with the
                // cache, so that texts still kept in it would change.
                QStringList fillers;
                for (int i = 0; i < 16; ++i)
                    fillers << QString(source.size(), u'#');
                *out = texts;
            }
        };
        QStringList out;
        std::thread([&out] {
            thread_local LateReader reader;
            // Both texts read once and the second one also set from its
            // QString here, so that the thread's cache holds them; the
            // second one's block has no other owner.
            reader.source = QString::fromLatin1("Holme Moss transmitting station");
            reader.read = cRecordText(QStringLiteral("Emley Moor transmitting station"));
            reader.read.toString();
            cRecordText(reader.source).toString();
            reader.out = &out;
        }).join();
        QCOMPARE(out, (QStringList{QStringLiteral("Emley Moor transmitting station"),
                                   QStringLiteral("Holme Moss transmitting station")}));
    }

    // A stored value gives back the variant it was set from, or, for other
    // kinds, its number or its text.
    void valueKeepsItsKind_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("invalid") << QVariant() << QVariant();
        QTest::newRow("number") << QVariant(6.5) << QVariant(6.5);
        QTest::newRow("negative zero") << QVariant(-0.0) << QVariant(-0.0);
        QTest::newRow("text") << QVariant(QStringLiteral("07.50")) << QVariant(QStringLiteral("07.50"));
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QVariant(QString()) << QVariant(QStringLiteral(""));
        QTest::newRow("whole number") << QVariant(5) << QVariant(5.0);
        QTest::newRow("date") << QVariant(QDate(2023, 3, 14)) << QVariant(QStringLiteral("2023-03-14"));
        // A database hands over Null as a null variant of the column's type.
        QTest::newRow("database null number") << QVariant(QMetaType::fromType<double>()) << QVariant();
        QTest::newRow("database null whole number")
            << QVariant(QMetaType::fromType<qlonglong>()) << QVariant();
        QTest::newRow("database null text") << QVariant(QMetaType::fromType<QString>()) << QVariant();
    }
    void valueKeepsItsKind() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const cRecordValue stored(value);
        const QVariant back = stored.toVariant();
        QCOMPARE(back.isValid(), expected.isValid());
        if (!expected.isValid()) return;
        QCOMPARE(back.typeId(), expected.typeId());
        QCOMPARE(back, expected);
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(std::signbit(back.toDouble()), std::signbit(expected.toDouble()));
    }

    // A value set again is the new value, of the new kind.
    void valueSetAgain_data() {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text, then number")
            << QVariant(QStringLiteral("12")) << QVariant(14.0) << QVariant(14.0);
        QTest::newRow("number, then text")
            << QVariant(14.0) << QVariant(QStringLiteral("12")) << QVariant(QStringLiteral("12"));
        QTest::newRow("text, then database null")
            << QVariant(QStringLiteral("12")) << QVariant(QMetaType::fromType<double>()) << QVariant();
        QTest::newRow("number, then database null")
            << QVariant(14.0) << QVariant(QMetaType::fromType<double>()) << QVariant();
    }
    void valueSetAgain() {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QVariant, expected);
        cRecordValue stored(first);
        stored = second;
        const QVariant back = stored.toVariant();
        QCOMPARE(back.isValid(), expected.isValid());
        QCOMPARE(back.typeId(), expected.typeId());
        QCOMPARE(back, expected);
    }

    // Not a number stays one, and never reads as an unset value.
    void valueNotANumber() {
        const cRecordValue stored(QVariant(std::nan("")));
        QVERIFY(stored.toVariant().isValid());
        QVERIFY(std::isnan(stored.toVariant().toDouble()));
    }
};

QTEST_MAIN(TestRecordText)
#include "tst_recordtext.moc"
