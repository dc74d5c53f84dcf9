// The operator password: salted hash in the record's field, clear values accepted and hashed at the save.
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"
#include "sysparamfile.h"
#include "testworkdir.h"

class TestPasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "1234" << "1234" << true;
        QTest::newRow("wrong password") << "1234" << "1235" << false;
        QTest::newRow("prefix only") << "1234" << "123" << false;
        QTest::newRow("empty typed") << "1234" << "" << false;
        QTest::newRow("32 characters") << QString(32, 'z') << QString(32, 'z') << true;
        QTest::newRow("no password: only empty matches") << "" << "" << true;
        QTest::newRow("no password: text rejected") << "" << "x" << false;
    }
    void check()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        SysParam clear;
        std::strcpy(clear.password(), password.toLatin1().constData());
        QCOMPARE(CheckOperatorPassword(clear, typed), accepted);
        SysParam hashed;
        SetOperatorPassword(hashed, password);
        QCOMPARE(IsPasswordHash(hashed.password()), !password.isEmpty());
        QCOMPARE(CheckOperatorPassword(hashed, typed), accepted);
    }

    void hashFitsFieldAndIsSalted()
    {
        SysParam a, b;
        SetOperatorPassword(a, "1234");
        SetOperatorPassword(b, "1234");
        QVERIFY(std::strlen(a.password()) < SysParam::PasswordBytes);
        QVERIFY(QByteArray(a.password()) != QByteArray(b.password()));
        // The field holds the hash form, never the clear text (hex digits may contain "1234" by chance).
        QVERIFY(IsPasswordHash(a.password()));
        QVERIFY(QByteArray(a.password()) != QByteArray("1234"));
    }

    void storedClearValueReplacedAtNextSave()
    {
        TestWorkDir dir;
        SysparamRows rows;
        for (const QString &key : SysParam::KeyNames())
            rows << qMakePair(key, key == "password" ? QString("8888") : QString("0"));
        QVERIFY(WriteSysparamFile("PARAM.db", rows));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pw");
            db.setDatabaseName("PARAM.db");
            QVERIFY(db.open());
            SysParam record;
            QVERIFY(SysParam::Load(&record, QSqlQuery(db)));
            QVERIFY(CheckOperatorPassword(record, "8888"));
            QVERIFY(SysParam::Save(&record, QSqlQuery(db)));
            QVERIFY(IsPasswordHash(record.password()));
            QVERIFY(CheckOperatorPassword(record, "8888"));
            db.close();
        }
        QSqlDatabase::removeDatabase("pw");
        const QString stored = ReadSysparamFile("PARAM.db").value("password");
        QVERIFY(IsPasswordHash(stored.toLatin1().constData()));
        QVERIFY(!stored.contains("8888"));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
