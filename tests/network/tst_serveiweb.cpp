// The web service for judges' phones over a real local socket: the request envelope and headers,
// reading the reply, transport failures, the participant records sent, and the import of the
// phones' marks into the competition file (conversion, checks, automatic acceptance).
#include <QNetworkReply>
#include <QtTest>
#include <QScopeGuard>

#include <sqlite3.h>

#include "common/messages.h"
#include "network/notesmobil.h"
#include "network/operacions.h"
#include "network/soap.h"
#include "network/textbuffer.h"
#include "scoring/desk.h"
#include "servidorprova.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace network;
using testnetwork::ServidorProva;

namespace {

scoring::RecompteJutges jutges(int d, int e)
{
    scoring::RecompteJutges j;
    j.comptats = true;
    for (int a = 1; a <= 6; ++a) {
        j.d[a] = d;
        j.e[a] = e;
    }
    return j;
}

// The participants export of competition "77", apparatus "Ap1" ... "Ap6", with d D and e E judges.
OpcionsExportacio exportacio(int d, int e)
{
    OpcionsExportacio o;
    o.idCompeticio = QStringLiteral("77");
    o.jutges = jutges(d, e);
    for (int a = 1; a <= 6; ++a)
        o.nomsAparells[a] = QStringLiteral("Ap%1").arg(a);
    o.textSubdivisio = QStringLiteral("Subdivisió");
    return o;
}

QString valor(store::Database &db, const QString &columna, int num, int aparell)
{
    const QVariant v = db.scalar(QStringLiteral("Select [") + columna + QStringLiteral("] from Rot where Num = ? and Aparell = ?"),
                                 {num, aparell});
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

}  // namespace

class TstServeiWeb : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    QString fitxer;

    // A competition of the given number of gymnasts (bibs from 10), each with one exercise, open, on
    // apparatus 1.
    store::Database competicioOberta(const QString &nom, int individuals)
    {
        const QString path = env->path(nom);
        testsupport::FixtureSpec spec;
        spec.individuals = individuals;
        spec.apparatusPerIndividual = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(path, spec);
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("Update Rot set Control = 0 where Aparell = 1"));
        return db;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>(false);
        fitxer = env->path(QStringLiteral("web.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 6;
        spec.apparatusPerIndividual = 3;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(fitxer, spec);
    }

    // The request as the service receives it, and the values read from its reply. A host given
    // without a scheme is reached over HTTPS.
    void peticioIResposta()
    {
        ServidorProva srv(ServidorProva::Https);
        srv.respondreSoap("SetCompeticion", "0 OK");
        ServeiWebOpcions servei{srv.servidor(), {}};
        QVERIFY(!senseXifrar(servei.servidor));
        const QString valor = SetCompeticion(servei, QStringLiteral("77"), QStringLiteral("Trofeu <Nit> & Dia"),
                                             QStringLiteral("abcd"));
        QCOMPARE(valor, QStringLiteral("0 OK"));
        QCOMPARE(srv.rebudes.size(), 1);
        const testnetwork::PeticioRebuda &p = srv.rebudes.first();
        QCOMPARE(p.metode, QByteArray("POST"));
        QCOMPARE(p.cami, QByteArray("/ws/zevorudu/zevorudu.asmx"));
        QCOMPARE(p.capcaleres.value("content-type"), QByteArray("text/xml; charset=utf-8"));
        // The namespace and the action name the service in its http form, whatever carries them.
        QCOMPARE(p.capcaleres.value("soapaction"), (QStringLiteral("http://") + srv.servidor() + "/SetCompeticion").toUtf8());
        // The body parses, and a title with "<" and "&" arrives as it was typed.
        QXmlStreamReader r(p.cos);
        QStringList ordre;
        QString nom, ns;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("SetCompeticion"))
                    ns = r.namespaceUri().toString();
                if (!ordre.isEmpty() || r.name() == QLatin1String("SetCompeticion"))
                    ordre << r.name().toString();
                if (r.name() == QLatin1String("compNom"))
                    nom = r.readElementText();
            }
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(ordre, QStringList({"SetCompeticion", "compId", "compNom", "compEspec", "compPass"}));
        QCOMPARE(nom, QStringLiteral("Trofeu <Nit> & Dia"));
        QCOMPARE(ns, QStringLiteral("http://") + srv.servidor() + "/");
        QCOMPARE(espaiNomsServeiWeb(QStringLiteral("https://ws.example.org/")), QStringLiteral("http://ws.example.org/"));

        // An explicit http:// still works, and is known to go out unencrypted.
        ServidorProva clar;
        clar.respondreSoap("GetNotas", "x|");
        QVERIFY(senseXifrar(clar.url()));
        QCOMPARE(GetNotas({clar.url(), {}}, QStringLiteral("77"), false), QStringLiteral("x|"));
        QVERIFY(p.cos.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    }

    // Every operation takes its value from its own answer, read by the XML rules: the decoded text
    // of the body's result element (a header, a comment or another element of that name elsewhere is
    // not it; references are resolved, CDATA is text, a comment is no text). A reply that is not the
    // operation's answer is an error text no caller takes for success, whatever its bytes hold: a
    // reply of two bodies, answers or results is none, never read as its first part.
    void valorDeCadaOperacio_data()
    {
        QTest::addColumn<QByteArray>("cos");    // the reply's envelope: %1 the operation
        QTest::addColumn<QString>("esperat");   // the value, or "Error: ..." with what the error says after it
        const QByteArray sobre = "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">";
        const QByteArray fi = "</s:Envelope>";
        QTest::newRow("the answer") << sobre + "<s:Body><%1Response xmlns=\"http://ws/\"><%1Result>0 OK</%1Result></%1Response></s:Body>" + fi << "0 OK";
        QTest::newRow("names in other case")
            << sobre + "<s:Body><%1response><%1RESULT>0</%1RESULT></%1response></s:Body>" + fi << "0";
        QTest::newRow("a decoy in the header")
            << sobre + "<s:Header><%1Result>0</%1Result></s:Header><s:Body><%1Response><%1Result>3 refused</%1Result></%1Response></s:Body>" + fi
            << "3 refused";
        QTest::newRow("a decoy in a comment")
            << sobre + "<!-- <%1Result>0</%1Result> --><s:Body><%1Response><%1Result>3 refused</%1Result></%1Response></s:Body>" + fi
            << "3 refused";
        QTest::newRow("references") << sobre + "<s:Body><%1Response><%1Result>&#48; a &amp; b</%1Result></%1Response></s:Body>" + fi
                                    << "0 a & b";
        QTest::newRow("CDATA") << sobre + "<s:Body><%1Response><%1Result><![CDATA[0 <ok>]]></%1Result></%1Response></s:Body>" + fi
                               << "0 <ok>";
        QTest::newRow("empty") << sobre + "<s:Body><%1Response><%1Result/></%1Response></s:Body>" + fi << "";
        QTest::newRow("a fault with a success in its text")
            << sobre + "<s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring>0 &lt;no&gt;</faultstring></s:Fault></s:Body>" + fi
            << "Error: a SOAP Fault: 0 <no>";
        QTest::newRow("the result only in the header")
            << sobre + "<s:Header><%1Response><%1Result>0</%1Result></%1Response></s:Header><s:Body><x/></s:Body>" + fi
            << "Error: the answer x";
        QTest::newRow("no SOAP envelope") << QByteArray("<Envelope><Body><%1Response><%1Result>0</%1Result></%1Response></Body></Envelope>")
                                          << "Error: no SOAP answer";
        QTest::newRow("an undeclared prefix") << sobre + "<s:Body><x:%1Response><%1Result>0</%1Result></x:%1Response></s:Body>" + fi
                                              << "Error: not a well-formed";
        QTest::newRow("a document type")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY ok \"0\">]><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<s:Body><%1Response><%1Result>&ok;</%1Result></%1Response></s:Body>") + fi
            << "Error: a document type declaration";
        const QByteArray resposta = "<%1Response><%1Result>3 refused</%1Result></%1Response>";
        QTest::newRow("two bodies") << sobre + "<s:Body>" + resposta + "</s:Body><s:Body><%1Response><%1Result>0</%1Result></%1Response></s:Body>" + fi
                                    << "Error: 2 SOAP bodies";
        QTest::newRow("two answers") << sobre + "<s:Body>" + resposta + "<%1Response><%1Result>0</%1Result></%1Response></s:Body>" + fi
                                     << "Error: 2 elements in the SOAP body";
        QTest::newRow("two results") << sobre + "<s:Body><%1Response><%1Result>3 refused</%1Result><%1Result>0</%1Result></%1Response></s:Body>" + fi
                                     << "Error: 2 %1Result";
        QTest::newRow("an empty result, then a full one")
            << sobre + "<s:Body><%1Response><%1Result/><%1Result>0</%1Result></%1Response></s:Body>" + fi << "Error: 2 %1Result";
        QTest::newRow("another element beside the result")
            << sobre + "<s:Body><%1Response><%1Result>0</%1Result><x/></%1Response></s:Body>" + fi << "Error: holds more than its result";
        QTest::newRow("text beside an empty result")
            << sobre + "<s:Body><%1Response>0 OK<%1Result></%1Result></%1Response></s:Body>" + fi << "Error: holds more than its result";
        QTest::newRow("text beside the answer")
            << sobre + "<s:Body><%1Response><%1Result/></%1Response>0 OK</s:Body>" + fi << "Error: text beside %1Response";
        QTest::newRow("text before the body")
            << sobre + "0 OK<s:Body><%1Response><%1Result/></%1Response></s:Body>" + fi << "Error: text beside the SOAP body";
        QTest::newRow("text after the body")
            << sobre + "<s:Body><%1Response><%1Result/></%1Response></s:Body>0 OK" + fi << "Error: text beside the SOAP body";
        QTest::newRow("an element beside the body")
            << sobre + "<s:Body><%1Response><%1Result/></%1Response></s:Body><x>0 OK</x>" + fi << "Error: an element beside the SOAP body";
        QTest::newRow("an element before the body")
            << sobre + "<x>0 OK</x><s:Body><%1Response><%1Result/></%1Response></s:Body>" + fi << "Error: an element beside the SOAP body";
        QTest::newRow("a header after the body")
            << sobre + "<s:Body><%1Response><%1Result/></%1Response></s:Body><s:Header/>" + fi << "Error: an element beside the SOAP body";
        QTest::newRow("blanks beside them")
            << sobre + "\n <s:Header/>\n <s:Body>\n <%1Response>\n  <%1Result>0</%1Result>\n </%1Response>\n</s:Body>\n" + fi << "0";
        QTest::newRow("a result one level deeper")
            << sobre + "<s:Body><%1Response><x><%1Result>0</%1Result></x></%1Response></s:Body>" + fi << "Error: no %1Result";
    }
    void valorDeCadaOperacio()
    {
        QFETCH(QByteArray, cos);
        QFETCH(QString, esperat);
        ServidorProva srv;
        ServeiWebOpcions servei{srv.url(), {}};
        store::Database db = store::Database::open(fitxer);
        const PeticioParticipants participants = construirPeticioParticipants(db, exportacio(1, 1), 0, servei);
        const QList<std::pair<QByteArray, std::function<QString()>>> operacions{
            {"SetCompeticion", [&] { return SetCompeticion(servei, QStringLiteral("77"), QStringLiteral("T"), QStringLiteral("k")); }},
            {"SetParticipantes", [&] { return SetParticipantes(servei, participants); }},
            {"KillSession", [&] { return KillSession(servei, QStringLiteral("77"), 1, QStringLiteral("D1")); }},
            {"DeleteCompeticion", [&] { return DeleteCompeticion(servei, QStringLiteral("77"), QStringLiteral("k")); }},
            {"GetNotas", [&] { return GetNotas(servei, QStringLiteral("77"), false); }},
        };
        for (const auto &[operacio, cridar] : operacions) {
            srv.respostes = {testnetwork::RespostaProva{200, QByteArray(cos).replace("%1", operacio)}};
            const QString v = cridar();
            if (esperat.startsWith(QLatin1String("Error: "))) {
                QVERIFY2(v.startsWith(QLatin1String("Error: ")) && v.contains(QString(esperat.mid(7)).replace(QLatin1String("%1"), QString::fromLatin1(operacio))),
                         qPrintable(operacio + ": " + v));
                QVERIFY(!respostaCorrecta(v));
            } else {
                QCOMPARE(v, esperat);
            }
        }
    }

    // No service listening: an error text that no caller takes for success.
    void serveiInabastable()
    {
        quint16 port = 0;
        {
            QTcpServer s;
            s.listen(QHostAddress::LocalHost, 0);
            port = s.serverPort();
        }
        const QString v = GetNotas({QStringLiteral("http://127.0.0.1:") + QString::number(port), {}}, QStringLiteral("1"), false);
        QVERIFY2(v.startsWith(QLatin1String("Error: ")), qPrintable(v));
        QVERIFY(!respostaCorrecta(v));
    }

    // A service that never answers, or trickles its answer, ends in a time-out failure within the
    // limit; the event loop keeps running meanwhile (the windows repaint, timers tick).
    void tempsMaxim_data()
    {
        QTest::addColumn<int>("conducta");
        QTest::newRow("never answers") << int(testnetwork::Conducta::Calla);
        QTest::newRow("trickles") << int(testnetwork::Conducta::Degota);
    }
    void tempsMaxim()
    {
        QFETCH(int, conducta);
        ServidorProva srv;
        srv.conducta = testnetwork::Conducta(conducta);
        ServeiWebOpcions servei{srv.url(), {}};
        servei.limits.tempsMaximMs = 1500;
        int tics = 0;
        QTimer tic;
        QObject::connect(&tic, &QTimer::timeout, [&] { ++tics; });
        tic.start(50);
        QElapsedTimer rellotge;
        rellotge.start();
        const QString v = GetNotas(servei, QStringLiteral("1"), false);
        const qint64 ms = rellotge.elapsed();
        QVERIFY2(v.startsWith(QStringLiteral("Error: %1 - ").arg(int(QNetworkReply::TimeoutError))), qPrintable(v));
        QVERIFY2(ms >= 1400 && ms < 4000, qPrintable(QString::number(ms)));
        QVERIFY2(tics >= 10, qPrintable(QString::number(tics)));
        QCOMPARE(srv.rebudes.size(), 1);
        // The ordinary limit when none is given.
        QCOMPARE(ServeiWebOpcions{}.limits.tempsMaximMs, 30 * 1000);
    }

    // A reply is an answer only when whole and well-formed: held past the limit, cut short at a
    // byte of its body, reset, a chunked body without its last chunk or a body that is not XML is
    // no answer (the marks it may have carried are lost to this pass).
    void respostaIncompleta_data()
    {
        QTest::addColumn<int>("conducta");
        QTest::addColumn<int>("tallaA");
        QTest::addColumn<QByteArray>("cos");
        const QByteArray notes = ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|");
        QTest::newRow("whole") << int(testnetwork::Conducta::Respon) << 0 << notes;
        QTest::newRow("held past the limit") << int(testnetwork::Conducta::Rete) << 0 << notes;
        QTest::newRow("cut after the marks") << int(testnetwork::Conducta::Talla) << int(notes.indexOf('|') + 1) << notes;
        QTest::newRow("cut after the status line") << int(testnetwork::Conducta::Talla) << 0 << notes;
        QTest::newRow("reset") << int(testnetwork::Conducta::Reinicia) << 0 << notes;
        QTest::newRow("chunk cut after the marks") << int(testnetwork::Conducta::SenseFi) << int(notes.indexOf('|') + 1) << notes;
        QTest::newRow("not XML") << int(testnetwork::Conducta::Respon) << 0 << QByteArray("<GetNotasResult>1\t10\t1\tD1\t4.5\t0|</GetNotasResult");
    }
    void respostaIncompleta()
    {
        QFETCH(int, conducta);
        QFETCH(int, tallaA);
        QFETCH(QByteArray, cos);
        ServidorProva srv;
        srv.conducta = testnetwork::Conducta(conducta);
        srv.tallaA = tallaA;
        srv.respostes << testnetwork::RespostaProva{200, cos};
        ServeiWebOpcions servei{srv.url(), {}};
        servei.limits.tempsMaximMs = 300;
        bool ambResposta = false;
        const QString v = GetNotas(servei, QStringLiteral("1"), false, &ambResposta);
        const bool sencera = srv.conducta == testnetwork::Conducta::Respon && cos.endsWith('>');
        QCOMPARE(ambResposta, sencera);
        QVERIFY2(sencera ? v.endsWith(QLatin1Char('|')) : v.startsWith(QLatin1String("Error: ")), qPrintable(v));
        srv.alliberar();
    }

    // A reply that ends before its headers do (the status line alone, part of a header, the headers
    // without their blank line or without any of the body they announce), or a connection reset or
    // closed before any of it, is a failed request of every operation, over HTTP and HTTPS alike:
    // it is never sent again behind the caller's back, for the service may have acted on it (counted
    // the marks as sent, registered the competition) and would answer the copy differently.
    void unSolIntent_data()
    {
        QTest::addColumn<int>("conducta");
        QTest::addColumn<QByteArray>("marca");  // TallaTot: the answer is cut after its first ...
        QTest::addColumn<int>("mes");           // ... occurrence of marca and mes bytes more
        QTest::addColumn<bool>("https");
        const int tallaTot = int(testnetwork::Conducta::TallaTot);
        for (const bool https : {false, true}) {
            const char *x = https ? ", HTTPS" : "";
            QTest::addRow("part of the status line%s", x) << tallaTot << QByteArray() << 8 << https;
            QTest::addRow("status line only%s", x) << tallaTot << QByteArray("\r\n") << 2 << https;
            QTest::addRow("inside a header%s", x) << tallaTot << QByteArray("Content-Type") << 7 << https;
            QTest::addRow("headers without their end%s", x) << tallaTot << QByteArray("\r\n\r\n") << 2 << https;
            QTest::addRow("at the header/body boundary%s", x) << tallaTot << QByteArray("\r\n\r\n") << 4 << https;
            QTest::addRow("closed before the headers%s", x) << tallaTot << QByteArray() << 0 << https;
            QTest::addRow("reset before the headers%s", x) << int(testnetwork::Conducta::Reinicia) << QByteArray() << 0 << https;
        }
    }
    void unSolIntent()
    {
        QFETCH(int, conducta);
        QFETCH(QByteArray, marca);
        QFETCH(int, mes);
        QFETCH(bool, https);
        ServidorProva srv(https ? ServidorProva::Https : ServidorProva::Http);
        // Each operation's first request is answered badly, any copy of it properly.
        int intents = 0;
        srv.enRebre = [&](const testnetwork::PeticioRebuda &) {
            srv.conducta = ++intents == 1 ? testnetwork::Conducta(conducta) : testnetwork::Conducta::Respon;
        };
        ServeiWebOpcions servei{srv.servidor(), {}};
        if (!https)
            servei.servidor = srv.url();
        store::Database db = store::Database::open(fitxer);
        const PeticioParticipants participants = construirPeticioParticipants(db, exportacio(1, 1), 0, servei);
        const QList<std::pair<QByteArray, std::function<QString()>>> operacions{
            {"GetNotas", [&] { return GetNotas(servei, QStringLiteral("77"), false); }},
            {"SetCompeticion", [&] { return SetCompeticion(servei, QStringLiteral("77"), QStringLiteral("T"), QStringLiteral("k")); }},
            {"SetParticipantes", [&] { return SetParticipantes(servei, participants); }},
            {"KillSession", [&] { return KillSession(servei, QStringLiteral("77"), 1, QStringLiteral("D1")); }},
            {"DeleteCompeticion", [&] { return DeleteCompeticion(servei, QStringLiteral("77"), QStringLiteral("k")); }},
        };
        for (const auto &[operacio, cridar] : operacions) {
            const testnetwork::RespostaProva bona{200, ServidorProva::respostaSoap(operacio, operacio == "GetNotas" ? "1\t10\t1\tD1\t4.5\t0|" : "0")};
            srv.respostes = {bona};
            const QByteArray sencera = ServidorProva::respostaSencera(bona);
            srv.tallaA = int(sencera.indexOf(marca)) + mes;
            QVERIFY(srv.tallaA < sencera.indexOf("\r\n\r\n") + 4 + bona.cos.size());
            intents = 0;
            srv.rebudes.clear();
            const QString v = cridar();
            QVERIFY2(v.startsWith(QLatin1String("Error: ")), qPrintable(operacio + ": " + v));
            QCOMPARE(srv.rebudes.size(), 1);
            QCOMPARE(intents, 1);
        }
    }

    // A whole, well-formed reply that is not a GetNotas answer gives no marks value, however much it
    // looks like one: an error page, a SOAP fault (with a success or an error status), another
    // operation's answer, a result element with attributes or holding elements, or a
    // GetNotas answer with an error status. What came is said in the error text.
    void respostaDeNotes_data()
    {
        QTest::addColumn<int>("estat");
        QTest::addColumn<QByteArray>("cos");
        QTest::addColumn<bool>("deNotes");
        QTest::addColumn<QString>("valor");  // the marks value, or what the error text says
        const QByteArray sobre = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">";
        const QByteArray falta = sobre + "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was "
                                         "unable to process request.</faultstring></soap:Fault></soap:Body></soap:Envelope>";
        const QByteArray notes = "1\t10\t1\tD1\t4.5\t0|";
        QTest::newRow("answer") << 200 << ServidorProva::respostaSoap("GetNotas", notes) << true << QString::fromUtf8(notes);
        QTest::newRow("answer with a header, names in other case")
            << 200
            << sobre + "<soap:Header><x/></soap:Header><soap:Body><getnotasresponse xmlns=\"http://ws/\"><GETNOTASRESULT>" +
                   notes + "</GETNOTASRESULT></getnotasresponse></soap:Body></soap:Envelope>"
            << true << QString::fromUtf8(notes);
        QTest::newRow("no marks") << 200 << ServidorProva::respostaSoap("GetNotas", "") << true << QString();
        QTest::newRow("HTML page") << 200 << QByteArray("<html><head><title>Service</title></head><body><p>Maintenance</p></body></html>")
                                   << false << QStringLiteral("(no SOAP answer)");
        QTest::newRow("SOAP fault, 200") << 200 << falta << false << QStringLiteral("(a SOAP Fault: Server was unable to process request.)");
        QTest::newRow("SOAP fault, 500") << 500 << falta << false << QStringLiteral("(HTTP 500, a SOAP Fault: Server was unable to process request.)");
        QTest::newRow("another operation's answer") << 200 << ServidorProva::respostaSoap("SetCompeticion", "0")
                                                    << false << QStringLiteral("(the answer SetCompeticionResponse)");
        QTest::newRow("answer with an error status") << 500 << ServidorProva::respostaSoap("GetNotas", notes) << false << QStringLiteral("(HTTP 500)");
        QTest::newRow("result holding elements")
            << 200 << ServidorProva::respostaSoap("GetNotas", "<string>" + notes + "</string>") << false << QStringLiteral("holds elements");
        QTest::newRow("result written empty")
            << 200 << sobre + "<soap:Body><GetNotasResponse><GetNotasResult/></GetNotasResponse></soap:Body></soap:Envelope>"
            << true << QString();
        QTest::newRow("result with attributes")
            << 200 << sobre + "<soap:Body><GetNotasResponse><GetNotasResult a=\"1\">" + notes +
                   "</GetNotasResult></GetNotasResponse></soap:Body></soap:Envelope>"
            << false << QStringLiteral("written with attributes");
        QTest::newRow("result outside the answer")
            << 200 << sobre + "<soap:Body><Other><GetNotasResult>" + notes + "</GetNotasResult></Other></soap:Body></soap:Envelope>"
            << false << QStringLiteral("(the answer Other)");
        QTest::newRow("answer without its result")
            << 200 << sobre + "<soap:Body><GetNotasResponse><x>" + notes + "</x></GetNotasResponse></soap:Body></soap:Envelope>"
            << false << QStringLiteral("(no GetNotasResult)");
    }
    void respostaDeNotes()
    {
        QFETCH(int, estat);
        QFETCH(QByteArray, cos);
        QFETCH(bool, deNotes);
        QFETCH(QString, valor);
        ServidorProva srv;
        srv.respostes << testnetwork::RespostaProva{estat, cos};
        bool ambResposta = false, respostaDeNotes = !deNotes;
        const QString v = GetNotas({srv.url(), {}}, QStringLiteral("1"), false, &ambResposta, &respostaDeNotes);
        QVERIFY(ambResposta);
        QCOMPARE(srv.rebudes.size(), 1);
        QCOMPARE(respostaDeNotes, deNotes);
        if (deNotes)
            QCOMPARE(v, valor);
        else
            QVERIFY2(v.startsWith(QStringLiteral("Error: %1 - The reply is not a GetNotas answer").arg(int(QNetworkReply::ProtocolFailure))) &&
                         v.contains(valor),
                     qPrintable(v));
    }

    // A reply larger than the cap is a failure, not a growing buffer; Cancel ends a request.
    void respostaMassaGranICancel()
    {
        ServidorProva srv;
        srv.respondreSoap("GetNotas", QByteArray(20000, '1') + "|");
        ServeiWebOpcions servei{srv.url(), {}};
        servei.limits.midaMaxima = 10000;
        const QString v = GetNotas(servei, QStringLiteral("1"), false);
        QVERIFY2(v.startsWith(QStringLiteral("Error: %1 - ").arg(int(QNetworkReply::UnknownContentError))), qPrintable(v));
        servei.limits.midaMaxima = 30000;
        QVERIFY(GetNotas(servei, QStringLiteral("1"), false).endsWith(QLatin1Char('|')));
        QCOMPARE(ServeiWebOpcions{}.limits.midaMaxima, qint64(50) * 1024 * 1024);

        srv.conducta = testnetwork::Conducta::Calla;
        QElapsedTimer rellotge;
        rellotge.start();
        servei.limits.cancellat = [&rellotge] { return rellotge.elapsed() > 300; };
        const QString c = GetNotas(servei, QStringLiteral("1"), false);
        QVERIFY2(c.startsWith(QStringLiteral("Error: %1 - ").arg(int(QNetworkReply::OperationCanceledError))), qPrintable(c));
        QVERIFY(rellotge.elapsed() < 2000);
    }

    // A request that brings no answer is told in the user's language, by what ended it (with the
    // service's own words for a fault it gave, the network layer's for a failure of its own); the
    // program's own words go to the log.
    void fallidaEnLaLlenguaDeLUsuari_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("conducta");
        QTest::addColumn<int>("tallaA");
        QTest::addColumn<int>("estat");
        QTest::addColumn<QByteArray>("cos");
        QTest::addColumn<int>("tempsMaximMs");
        QTest::addColumn<qint64>("midaMaxima");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("esperat");  // the whole text, or its start up to "..." for the network layer's words
        const int respon = int(testnetwork::Conducta::Respon);
        const QByteArray falta = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                 "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Competici\xc3\xb3 tancada</faultstring>"
                                 "</soap:Fault></soap:Body></soap:Envelope>";
        const QByteArray notes = ServidorProva::respostaSoap("GetNotas", "1\t10\t1\tD1\t4.5\t0|");
        const qint64 gran = 1000;
        const QString mb = QString::number(gran / (1024.0 * 1024.0), 'g', 3);
        const auto error = [](int numero, const QString &text) { return QStringLiteral("Error: %1 - ").arg(numero) + text; };
        for (const int l : {1, 3}) {
            const char *const ll = l == 1 ? "ca" : "en";
            const auto m = [l](int code) { return common::Missatge(code, l); };
            QTest::addRow("fault, %s", ll) << l << respon << 0 << 500 << falta << 0 << gran << false
                                           << error(QNetworkReply::ProtocolFailure, m(1602).arg(QStringLiteral("GetNotas"), QStringLiteral("Competició tancada")));
            QTest::addRow("another operation's answer, %s", ll)
                << l << respon << 0 << 200 << ServidorProva::respostaSoap("SetCompeticion", "0") << 0 << gran << false
                << error(QNetworkReply::ProtocolFailure, m(1601).arg(QStringLiteral("GetNotas")));
            QTest::addRow("an error page, %s", ll)
                << l << respon << 0 << 503 << QByteArray("<html><body><h1>Service Unavailable</h1></body></html>") << 0 << gran << false
                << error(QNetworkReply::ProtocolFailure, m(1601).arg(QStringLiteral("GetNotas")).chopped(1) + QStringLiteral(" (HTTP 503)."));
            QTest::addRow("not XML, %s", ll) << l << respon << 0 << 200 << QByteArray("<GetNotasResult>1|</GetNotasResult") << 0 << gran
                                             << false << error(QNetworkReply::ProtocolFailure, m(1600));
            QTest::addRow("cut short, %s", ll) << l << int(testnetwork::Conducta::Talla) << 20 << 200 << notes << 0 << gran << false
                                               << error(QNetworkReply::RemoteHostClosedError, m(1608).section(QStringLiteral("%1"), 0, 0)) + QStringLiteral("...");
            QTest::addRow("larger than the cap, %s", ll) << l << respon << 0 << 200 << ServidorProva::respostaSoap("GetNotas", QByteArray(2000, '1'))
                                                         << 0 << gran << false << error(QNetworkReply::UnknownContentError, m(1604).arg(mb));
            QTest::addRow("time limit, %s", ll) << l << int(testnetwork::Conducta::Calla) << 0 << 200 << notes << 300 << gran << false
                                                << error(QNetworkReply::TimeoutError, m(1603).arg(1));
            QTest::addRow("cancelled, %s", ll) << l << int(testnetwork::Conducta::Calla) << 0 << 200 << notes << 0 << gran << true
                                               << error(QNetworkReply::OperationCanceledError, m(1605));
            QTest::addRow("reset before the headers, %s", ll) << l << int(testnetwork::Conducta::Reinicia) << 0 << 200 << notes << 0 << gran
                                                             << false << error(QNetworkReply::ContentReSendError, m(1606));
        }
    }
    void fallidaEnLaLlenguaDeLUsuari()
    {
        QFETCH(int, idioma);
        QFETCH(int, conducta);
        QFETCH(int, tallaA);
        QFETCH(int, estat);
        QFETCH(QByteArray, cos);
        QFETCH(int, tempsMaximMs);
        QFETCH(qint64, midaMaxima);
        QFETCH(bool, cancel);
        QFETCH(QString, esperat);
        ServidorProva srv;
        srv.conducta = testnetwork::Conducta(conducta);
        srv.tallaA = tallaA;
        srv.respostes << testnetwork::RespostaProva{estat, cos};
        ServeiWebOpcions servei{srv.url(), {}, idioma};
        if (tempsMaximMs)
            servei.limits.tempsMaximMs = tempsMaximMs;
        servei.limits.midaMaxima = midaMaxima;
        if (cancel)
            servei.limits.cancellat = [&srv] { return !srv.rebudes.isEmpty(); };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^GetNotas failed: Error: \\d+ - [A-Z]")));
        const QString v = GetNotas(servei, QStringLiteral("1"), false);
        if (esperat.endsWith(QLatin1String("...")))
            QVERIFY2(v.startsWith(esperat.chopped(3)) && v.endsWith(QLatin1String(").")), qPrintable(v));
        else
            QCOMPARE(v, esperat);
        QVERIFY(!respostaCorrecta(v));
        srv.alliberar();
    }

    // ---- The text buffer ----------------------------------------------------------------------

    void textBuffer()
    {
        cStringBuilder b;
        QCOMPARE(b.ToString(), QString());
        QCOMPARE(b.Capacity(), 0);
        b.setChunkSize(4);
        b.Append(QStringLiteral("abcdefghij"));
        QCOMPARE(b.Capacity(), 12);
        QCOMPARE(b.Length(), 10);
        QVERIFY(b.Insert(3, QStringLiteral("XY")));
        QCOMPARE(b.ToString(), QStringLiteral("abcXYdefghij"));
        QVERIFY(!b.Insert(13, QStringLiteral("Z")));
        QVERIFY(!b.Remove(10, 3));
        QCOMPARE(b.ToString(), QStringLiteral("abcXYdefghij"));
        QCOMPARE(b.Find(QStringLiteral("xy"), 0, Qt::CaseInsensitive), 4);
        QCOMPARE(b.Find(QStringLiteral("xy")), 0);
        QCOMPARE(b.Find(QStringLiteral("abc"), 2), 0);
        QVERIFY(b.Remove(0, 3));
        QCOMPARE(b.ToString(), QStringLiteral("XYdefghij"));
        // The reserve is blanks: a search for blanks finds nothing in the content.
        QCOMPARE(b.Find(QStringLiteral(" ")), 0);
        const int cap = b.Capacity();
        b.Remove(0, b.Length());
        QCOMPARE(b.Length(), 0);
        QCOMPARE(b.Capacity(), cap);
        b.HeapMinimize();
        QCOMPARE(b.Capacity(), 4);
        b.setTheString(QString());
        QCOMPARE(b.Capacity(), 0);
    }

    // ---- Participants sent ---------------------------------------------------------------------

    void participantsEnviats()
    {
        store::Database db = store::Database::open(fitxer);
        db.execute(QStringLiteral("Update Rot set Control = 0, Club = 'Club, A & B', Subdivisio = 1"));
        db.execute(QStringLiteral("Update Rot set Subdivisio = 0 where Num = 11"));
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 12 and Aparell = 1"));
        // Separators typed into names, clubs and categories stay out of the records.
        db.execute(QStringLiteral("Update Rot set Nom = 'Anna\tPuig|Roca', Club = 'Club\r\nNou|', Categoria = 'Ale|vi' where Num = 13"));
        OpcionsExportacio o = exportacio(2, 4);
        cStringBuilder b;
        b.Append(QStringLiteral("left over"));
        const int files = construirParticipants(db, o, 0, b);
        const QStringList registres = b.ToString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        QVERIFY(b.ToString().endsWith(QLatin1Char('|')));
        // 18 exercises, one accepted: 17 exercises of 7 records each (the buffer was emptied first).
        QCOMPARE(files, 17);
        QCOMPARE(registres.size(), 17 * 7);
        const QStringList primer = registres.first().split(QLatin1Char('\t'));
        QCOMPARE(primer.size(), 12);
        QCOMPARE(primer.at(6), QStringLiteral("Club A  B"));
        QCOMPARE(primer.at(2), QStringLiteral("77"));
        QCOMPARE(primer.at(7), QStringLiteral("0"));
        QStringList funcions;
        for (int i = 0; i < 7; ++i)
            funcions << registres.at(i).split(QLatin1Char('\t')).at(8);
        QCOMPARE(funcions, QStringList({"D1", "D2", "E1", "E2", "E3", "E4", "P"}));
        for (const QString &r : registres) {
            const QStringList c = r.split(QLatin1Char('\t'));
            QCOMPARE(c.size(), 12);
            if (c.at(0) == QLatin1String("13"))
                QCOMPARE(c.mid(5, 2), (QStringList{"Alevi", "ClubNou"}));
            if (c.at(0) == QLatin1String("13"))
                QCOMPARE(c.at(1), QStringLiteral("AnnaPuigRoca"));
            if (c.at(0) == QLatin1String("11"))
                QCOMPARE(c.at(10), QString());
            else
                QCOMPARE(c.at(10), QStringLiteral("1ª Subdivisió"));
            QVERIFY(!(c.at(0) == QLatin1String("12") && c.at(3) == QLatin1String("1")));
        }
    }

    // The exercises still to judge go to the phones as the table holds them: an index of the order
    // or of the subdivisions that lost one after the file was opened never leaves it out (its judges
    // could not mark it, and no route would name it).
    void participantsEnviatsAmbUnIndexQuePerdFiles_data()
    {
        QTest::addColumn<QString>("index");  // the index that lost bib 12's hoop, empty: all sound
        QTest::addColumn<int>("subdivisio");
        QTest::newRow("sound, every subdivision") << "" << 0;
        QTest::newRow("sound, subdivision 1") << "" << 1;
        QTest::newRow("order index lost one, every subdivision") << "Rot_OrdrePas" << 0;
        QTest::newRow("subdivision index lost one, subdivision 1") << "Rot_Subdivisio_Control" << 1;
    }
    void participantsEnviatsAmbUnIndexQuePerdFiles()
    {
        QFETCH(QString, index);
        QFETCH(int, subdivisio);
        const QString copia = env->path(QStringLiteral("indexperdut.mdb"));
        testsupport::copyWritable(fitxer, copia);
        store::Database db = store::Database::open(copia);
        db.execute(QStringLiteral("Update Rot set Control = 0, Subdivisio = 1"));
        if (!index.isEmpty())
            testsupport::treureEntradesIndex(copia, index, QStringLiteral("Num = 12 and Aparell = 2"));
        const OpcionsExportacio o = exportacio(1, 1);
        cStringBuilder b;
        QCOMPARE(construirParticipants(db, o, subdivisio, b), 18);
        QSet<QString> exercicis;
        for (const QString &r : b.ToString().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList c = r.split(QLatin1Char('\t'));
            exercicis.insert(c.at(0) + QLatin1Char('/') + c.at(3));
        }
        QCOMPARE(exercicis.size(), 18);
        QVERIFY(exercicis.contains(QStringLiteral("12/2")));
        // The routes noted for the list are the same exercises.
        const PeticioParticipants p = construirPeticioParticipants(db, o, subdivisio, ServeiWebOpcions{});
        QCOMPARE(p.exercicis.size(), 18);
    }

    // A bib's apparatus the table holds twice (a second row put in once the bib index had lost the
    // first's entry, so its uniqueness was not seen) goes to the phones once, at its first order of
    // passage, as the table itself tells, not as the damaged index does.
    void aparellDoblatAmbUnIndexQuePerd()
    {
        const QString copia = env->path(QStringLiteral("doblat.mdb"));
        testsupport::copyWritable(fitxer, copia);
        int primer = 0;
        {
            store::Database db = store::Database::open(copia);
            db.execute(QStringLiteral("Update Rot set Control = 0, Subdivisio = 1"));
            primer = db.scalar(QStringLiteral("select OrdrePas from Rot where Num = 12 and Aparell = 2")).toInt();
        }
        testsupport::treureEntradesIndex(copia, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("Num = 12 and Aparell = 2"));
        store::Database db = store::Database::open(copia);
        db.execute(QStringLiteral("insert into Rot (Num, Aparell, Nom, Club, Categoria, Subdivisio, Rotacio, OrdrePas, Control) "
                                  "select Num, Aparell, Nom, Club, Categoria, 1, Rotacio, (select max(OrdrePas) from Rot not indexed) + 1, 0 "
                                  "from Rot not indexed where Num = 12 and Aparell = 2"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot not indexed where Num = 12 and Aparell = 2")).toInt(), 2);
        const OpcionsExportacio o = exportacio(1, 1);
        cStringBuilder b;
        construirParticipants(db, o, 0, b);
        QStringList seves;
        for (const QString &r : b.ToString().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList c = r.split(QLatin1Char('\t'));
            if (c.at(0) == QLatin1String("12") && c.at(3) == QLatin1String("2") && !seves.contains(c.at(4)))
                seves << c.at(4);
        }
        QCOMPARE(seves, QStringList{QString::number(primer)});
        const PeticioParticipants p = construirPeticioParticipants(db, o, 0, ServeiWebOpcions{});
        int rutes = 0;
        for (const auto &e : p.exercicis)
            rutes += e.num == 12 && e.aparell == 2;
        QCOMPARE(rutes, 1);
    }

    // Another computer puts a newcomer's exercise at the head of the order at each statement the
    // phones' list runs: every exercise the file held stays in the list, and the count told is the
    // exercises listed.
    void participantsEnviatsAmbUnNouvingut_data()
    {
        QTest::addColumn<int>("sentencia");  // the list's statement the newcomer comes before, 0: none
        for (int k = 0; k <= 2; ++k)
            QTest::addRow("before statement %d", k) << k;
    }
    void participantsEnviatsAmbUnNouvingut()
    {
        QFETCH(int, sentencia);
        const QString copia = env->path(QStringLiteral("nouvingut.mdb"));
        testsupport::copyWritable(fitxer, copia);
        store::Database db = store::Database::open(copia);
        db.execute(QStringLiteral("Update Rot set Control = 0, Subdivisio = 1"));
        QSet<QString> abans;
        for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell from Rot")))
            abans.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString());
        int sentencies = 0;
        store::sentenciaHook() = [&](store::Database &) {
            if (++sentencies != sentencia)
                return;
            store::Database altre = store::Database::open(copia);
            altre.execute(QStringLiteral("Insert into Rot (Num, Aparell, Nom, Control, Subdivisio, OrdrePas) "
                                         "values (99, 1, 'Nouvinguda', 0, 1, 0)"));
        };
        auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        cStringBuilder b;
        const int total = construirParticipants(db, exportacio(1, 1), 0, b);
        store::sentenciaHook() = nullptr;
        QSet<QString> exercicis;
        for (const QString &r : b.ToString().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QStringList c = r.split(QLatin1Char('\t'));
            exercicis.insert(c.at(0) + QLatin1Char('/') + c.at(3));
        }
        const QSet<QString> perdudes = abans - exercicis;
        QVERIFY2(perdudes.isEmpty(), qPrintable(QStringList(perdudes.values()).join(QLatin1Char(' '))));
        QCOMPARE(total, int(exercicis.size()));
    }

    // The request written once: the records of the text buffer inside a well-formed envelope (a
    // name with "<" and a control character arrives as XML can carry it), posted as it was built;
    // a stop by the progress function leaves nothing to send.
    void peticioParticipants()
    {
        const QString copia = env->path(QStringLiteral("peticio.mdb"));
        testsupport::copyWritable(fitxer, copia);
        store::Database db = store::Database::open(copia);
        db.execute(QStringLiteral("Update Rot set Control = 0, Club = 'Club A', Subdivisio = 1"));
        db.execute(QStringLiteral("Update Rot set Nom = ? where Num = 10"), {QStringLiteral("<Ana> \x01Pi")});
        db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 12 and Aparell = 2"));
        OpcionsExportacio o = exportacio(1, 2);
        cStringBuilder b;
        const int files = construirParticipants(db, o, 0, b);

        ServidorProva srv;
        srv.respondreSoap("SetParticipantes", "0 OK");
        const ServeiWebOpcions servei{srv.url(), {}};
        const PeticioParticipants p = construirPeticioParticipants(db, o, 0, servei);
        QCOMPARE(p.files, files);
        QVERIFY(!p.cancellat);
        QCOMPARE(SetParticipantes(servei, p), QStringLiteral("0 OK"));
        QCOMPARE(srv.rebudes.size(), 1);
        QCOMPARE(srv.rebudes.first().cos, p.cos);
        QXmlStreamReader r(p.cos);
        QString id, participants;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("compId"))
                id = r.readElementText();
            else if (r.isStartElement() && r.name() == QLatin1String("Participantes"))
                participants = r.readElementText();
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(id, QStringLiteral("77"));
        QCOMPARE(participants, b.ToString().remove(QChar(1)));
        QVERIFY(participants.startsWith(QStringLiteral("10\t<Ana> Pi\t77\t")));
        // 6 bibs x 3 apparatus, bib 12's accepted one left out.
        QCOMPARE(participants.count(QLatin1Char('|')), 17 * 4);

        const PeticioParticipants aturada =
            construirPeticioParticipants(db, o, 0, servei, [](int fetes, int total) { return fetes < total / 2; });
        QVERIFY(aturada.cancellat);
        QVERIFY(aturada.cos.isEmpty());
    }

    // ---- Marks from phones ---------------------------------------------------------------------

    void importacio()
    {
        store::Database db = store::Database::open(fitxer);
        db.execute(QStringLiteral("Update Rot set Control = 0, D1 = null, D2 = null, D3 = null, E1 = null, E2 = null, E3 = null, "
                                  "PANALO = null, NoPuntuar = false, Veri = 0"));
        OpcionsImportacio o;
        o.jutges = jutges(2, 2);
        o.notaMaximaE = 10;
        o.xarxaMobil = 2;
        QList<QPair<int, int>> acceptats;
        int massaGrans = 0;
        EntornImportacio entorn;
        entorn.notesMassaGrans = [&](const QVector<NotaMobil> &notes) { massaGrans += notes.size(); };
        entorn.acceptar = [&](int dorsal, int aparell) {
            acceptats << qMakePair(dorsal, aparell);
            db.execute(QStringLiteral("Update Rot set Control = 1 where Num = ? and Aparell = ?"), {dorsal, aparell});
        };
        const QString t = QStringLiteral(
            "1\t10\t1\tD1\t3.5\t0|"       // stored 03.500
            "2\t10\t1\tE1\t1.3\t0|"       // deduction -> 08.700
            "3\t10\t1\tE2\t11\t0|"        // deduction beyond the maximum -> 0, into E3 (the first execution box)
            "4\t10\t1\tD3\t4\t0|"         // no third D judge: refused
            "5\t10\t1\tE1;drop\t1\t0|"    // not a function: refused
            "6\t10\t1\tP\t0.3\t0|"        // penalty 0.3, kept as the penalty box keeps it
            "7\t10\t1\tD2\t100\t0|"       // 100 or more: stored empty
            "8\t10\t1\tD2\t4.2\t0|"       // into D3 (one D judge in each pair); completes the exercise: accepted
            "9\t10\t1\tP\t0.5\t0|"        // after the acceptance: ignored
            "10\t11\t2\tD1\t-1\t0|"       // closes without a score
            "11\t99\t1\tD1\t5\t0|"        // no such exercise
            "12\t11\t1\tD1\tx' or 1=1\t0|"  // not a mark
            "13\t11\t1\tD1\t5\t0");      // no closing "|": not read (the reading tells the pass cut short)
        const QVector<ResultatNota> r = IMPORTARNOTESSERVICEWEB(db, t, o, entorn);
        QCOMPARE(r.size(), 12);
        QCOMPARE(valor(db, "D1", 10, 1), QStringLiteral("03.500"));
        QCOMPARE(valor(db, "E1", 10, 1), QStringLiteral("08.700"));
        QCOMPARE(valor(db, "E3", 10, 1), QStringLiteral("0"));
        QCOMPARE(valor(db, "E2", 10, 1), QStringLiteral("<null>"));  // the second of two E judges is E3's
        QCOMPARE(valor(db, "D2", 10, 1), QStringLiteral("<null>"));  // the second of two D judges is D3's
        QCOMPARE(r.at(3), ResultatNota::Refusada);
        QCOMPARE(r.at(4), ResultatNota::Refusada);
        QCOMPARE(r.at(6), ResultatNota::MassaGran);
        QCOMPARE(massaGrans, 1);
        QCOMPARE(valor(db, "D3", 10, 1), QStringLiteral("04.200"));
        QCOMPARE(valor(db, "PANALO", 10, 1), QStringLiteral("0.30"));
        QCOMPARE(r.at(8), ResultatNota::Ignorada);
        QCOMPARE(acceptats, (QList<QPair<int, int>>{{10, 1}}));
        QCOMPARE(r.at(9), ResultatNota::Tancada);
        QCOMPARE(valor(db, "Control", 11, 2), QStringLiteral("1"));
        QCOMPARE(valor(db, "Veri", 11, 2), QStringLiteral("-1"));
        QCOMPARE(valor(db, "NoPuntuar", 11, 2), QStringLiteral("-1"));
        QCOMPARE(r.at(10), ResultatNota::Ignorada);
        QCOMPARE(r.at(11), ResultatNota::Refusada);
        QCOMPARE(valor(db, "D1", 11, 1), QStringLiteral("<null>"));

        // Kind 1: nothing accepted by itself; a record with a bad bib ends the pass.
        o.xarxaMobil = 1;
        acceptats.clear();
        db.execute(QStringLiteral("Update Rot set Control = 0, D1 = null where Num = 12 and Aparell = 1"));
        const QVector<ResultatNota> r2 = IMPORTARNOTESSERVICEWEB(
            db, QStringLiteral("1\t12\t1\tD1\t5\t0|1\t12\t1\tD2\t5\t0|2\tX\t1\tE1\t1\t0|3\t12\t1\tE1\t1\t0|"), o, entorn);
        QCOMPARE(r2.size(), 2);
        QVERIFY(acceptats.isEmpty());
        QCOMPARE(valor(db, "E1", 12, 1), QStringLiteral("<null>"));
        // A failed call holds no "|": nothing happens.
        QVERIFY(IMPORTARNOTESSERVICEWEB(db, QStringLiteral("Error: 1 - refused"), o, entorn).isEmpty());
    }

    // Each D judge's phone mark lands in the box the desk's strip shows for that judge with the
    // judges panel of the apparatus (one scorer typing every mark, as every desk works when phones
    // judge), so the exercise is complete, accepted, and its D total is the one the desk makes of
    // the same marks typed in its boxes: with two judges one mark in each pair, their sub-totals
    // added.
    void phoneMarksInTheDesksBoxes_data()
    {
        QTest::addColumn<int>("d");             // D judges counted for the apparatus
        QTest::addColumn<QString>("columnes");  // the Rot columns of D-1 ... D-d
        QTest::addColumn<QString>("totalD");    // TOTALD1|TOTALD2|TOTALD
        QTest::newRow("1 D judge") << 1 << "D1" << "4.10||4.100";
        QTest::newRow("2 D judges") << 2 << "D1 D3" << "4.10|3.70|7.800";
        QTest::newRow("3 D judges") << 3 << "D1 D2 D3" << "3.90|4.50|8.400";
        QTest::newRow("4 D judges") << 4 << "D1 D2 D3 D4" << "3.90|4.20|8.100";
    }
    void phoneMarksInTheDesksBoxes()
    {
        QFETCH(int, d);
        QFETCH(QString, columnes);
        QFETCH(QString, totalD);
        static int n = 0;
        store::Database db = competicioOberta(QStringLiteral("jutgesD%1.mdb").arg(++n), 1);

        const scoring::RecompteJutges panel = jutges(d, 0);
        scoring::Opcions od;
        od.totals = scoring::OpcionsTotals::de(0, 10, false);
        scoring::EntornFix entornDesk(db, od, panel);
        scoring::DeskEngine desk(entornDesk);
        OpcionsImportacio o;
        o.jutges = panel;
        o.xarxaMobil = 2;
        EntornImportacio entorn;
        bool acceptat = false;
        entorn.acceptar = [&](int dorsal, int aparell) {
            // As the control computer does: the exercise on the strip, its totals, accepted.
            acceptat = true;
            desk.setTxNum(QString::number(dorsal));
            desk.v().ColumnaAparellDemanada = aparell + 5;
            desk.BuscarNum();
            desk.recalcularTotals();
            desk.v().ForcarAcceptacio = true;
            desk.AcceptarExercici();
        };
        static const char *const valors[4] = {"4.1", "3.7", "4.5", "3.9"};
        QString text;
        for (int k = 1; k <= d; ++k)
            text += QStringLiteral("%1\t10\t1\tD%1\t%2\t0|").arg(k).arg(QLatin1String(valors[k - 1]));
        IMPORTARNOTESSERVICEWEB(db, text, o, entorn);

        QStringList plenes;
        for (int i = 1; i <= 4; ++i)
            if (valor(db, QStringLiteral("D%1").arg(i), 10, 1) != QStringLiteral("<null>"))
                plenes << QStringLiteral("D%1").arg(i);
        QCOMPARE(plenes.join(QLatin1Char(' ')), columnes);
        QVERIFY(acceptat);
        QCOMPARE(valor(db, QStringLiteral("Control"), 10, 1), QStringLiteral("1"));
        // Every mark stands in a box the strip shows.
        for (const QString &c : plenes)
            QVERIFY2(desk.franja().disposicio.caixes.D[c.mid(1).toInt() - 1], qPrintable(c));
        QString totals = valor(db, QStringLiteral("TOTALD1"), 10, 1) + QLatin1Char('|') +
                               valor(db, QStringLiteral("TOTALD2"), 10, 1) + QLatin1Char('|') +
                               valor(db, QStringLiteral("TOTALD"), 10, 1);
        QCOMPARE(totals.replace(QStringLiteral("<null>"), QString()), totalD);
    }

    // Each E judge's phone mark lands in the box the desk's strip shows for that judge with the
    // judges panel of the apparatus: the box the scorer's Enter reaches after the judges before her,
    // when she types the same marks on the desk (artistry box 2 is not shown for 2 to 5 judges, so
    // from the second judge on they go to the execution boxes). The exercise is complete and
    // accepted, every mark stands in a box the strip shows, and its artistry, execution and final
    // totals are those the desk makes of the same marks typed in its boxes.
    void phoneEMarksInTheDesksBoxes_data()
    {
        QTest::addColumn<int>("e");             // E judges counted for the apparatus (one D judge)
        QTest::addColumn<QString>("columnes");  // the Rot columns of E-1 ... E-e
        QTest::addColumn<QString>("totals");    // TOTALA|TOTALE|TOTAL
        QTest::newRow("1 E judge") << 1 << "E1" << "8.100||12.200";
        QTest::newRow("2 E judges") << 2 << "E1 E3" << "8.100|8.300|20.500";
        QTest::newRow("3 E judges") << 3 << "E1 E3 E4" << "8.100|8.100|20.300";
        QTest::newRow("4 E judges") << 4 << "E1 E3 E4 E5" << "8.100|8.067|20.267";
        QTest::newRow("5 E judges") << 5 << "E1 E3 E4 E5 E6" << "8.100|8.150|20.350";
        QTest::newRow("6 E judges") << 6 << "E1 E2 E3 E4 E5 E6" << "8.200|7.950|20.250";
    }
    void phoneEMarksInTheDesksBoxes()
    {
        QFETCH(int, e);
        QFETCH(QString, columnes);
        QFETCH(QString, totals);
        static int n = 0;
        store::Database db = competicioOberta(QStringLiteral("jutgesE%1.mdb").arg(++n), 2);

        // The desk works as the window does: Enter moves the focus, leaving a box validates it.
        struct Finestra : scoring::DeskUi {
            scoring::Caixa focus;
            bool gestionaFocus() const override { return true; }
            void posarFocus(const scoring::Caixa &box) override { focus = box; }
        } finestra;
        const scoring::RecompteJutges panel = jutges(1, e);
        scoring::Opcions od;
        od.totals = scoring::OpcionsTotals::de(0, 10, false);
        scoring::EntornFix entornDesk(db, od, panel);
        scoring::DeskEngine desk(entornDesk);
        desk.setUi(&finestra);
        desk.v().ConvertDeduccio = false;
        const auto buscar = [&](int dorsal) {
            desk.setTxNum(QString::number(dorsal));
            desk.v().ColumnaAparellDemanada = 6;
            desk.BuscarNum();
            QCOMPARE(desk.exercici().num, dorsal);
        };
        const auto acceptar = [&] {
            desk.recalcularTotals();
            desk.v().ForcarAcceptacio = true;
            desk.AcceptarExercici();
        };
        static const char *const marques[6] = {"8.1", "8.3", "7.9", "8.0", "8.6", "7.7"};

        // Bib 10: the judges' marks from their phones.
        OpcionsImportacio o;
        o.jutges = panel;
        o.xarxaMobil = 2;
        o.convertDeduccio = false;
        EntornImportacio entorn;
        bool acceptat = false;
        entorn.acceptar = [&](int dorsal, int) {
            acceptat = true;
            buscar(dorsal);
            acceptar();
        };
        QString text = QStringLiteral("1\t10\t1\tD1\t4.1\t0|");
        for (int k = 1; k <= e; ++k)
            text += QStringLiteral("%1\t10\t1\tE%2\t%3\t0|").arg(k + 1).arg(k).arg(QLatin1String(marques[k - 1]));
        IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        QVERIFY(acceptat);
        QCOMPARE(valor(db, QStringLiteral("Control"), 10, 1), QStringLiteral("1"));

        // Bib 11: the scorer types the same marks, from the first artistry box on with Enter.
        buscar(11);
        const auto teclejar = [&](scoring::Caixa c, const QString &marca) {
            desk.entrarCaixa(c);
            desk.setText(c, marca);
            desk.enterCaixa(c);
            desk.sortirCaixa(c);
            return finestra.focus;
        };
        teclejar({scoring::Caixa::D, 0}, QStringLiteral("4.1"));
        scoring::Caixa c{scoring::Caixa::E, 0};
        for (int k = 1; k <= e; ++k) {
            QCOMPARE(int(c.kind), int(scoring::Caixa::E));
            c = teclejar(c, QLatin1String(marques[k - 1]));
        }
        acceptar();
        QCOMPARE(valor(db, QStringLiteral("Control"), 11, 1), QStringLiteral("1"));

        const auto plenes = [&](int dorsal) {
            QStringList l;
            for (int i = 1; i <= 6; ++i)
                if (valor(db, QStringLiteral("E%1").arg(i), dorsal, 1) != QStringLiteral("<null>"))
                    l << QStringLiteral("E%1").arg(i);
            return l.join(QLatin1Char(' '));
        };
        QCOMPARE(plenes(10), columnes);
        QCOMPARE(plenes(11), columnes);
        // Every mark stands in a box the strip shows.
        for (const QString &col : columnes.split(QLatin1Char(' ')))
            QVERIFY2(desk.franja().disposicio.caixes.E[col.mid(1).toInt() - 1], qPrintable(col));
        const auto totalsDe = [&](int dorsal) {
            QString t = valor(db, QStringLiteral("TOTALA"), dorsal, 1) + QLatin1Char('|') +
                        valor(db, QStringLiteral("TOTALE"), dorsal, 1) + QLatin1Char('|') +
                        valor(db, QStringLiteral("TOTAL"), dorsal, 1);
            return t.replace(QStringLiteral("<null>"), QString());
        };
        QCOMPARE(totalsDe(10), totals);
        QCOMPARE(totalsDe(11), totals);
    }

    // A judge's deduction sent from her phone is stored as the desk stores the same deduction typed
    // in the box her mark lands in: an artistry box counts from 10, an execution box from the
    // competition's maximum E, whatever that maximum is (with four E judges the first lands in
    // artistry box E1, the second in execution box E3).
    void phoneDeductionsAsTheDeskConvertsThem_data()
    {
        QTest::addColumn<int>("jutge");       // the E judge: 1 (artistry box E1) or 2 (execution box E3)
        QTest::addColumn<double>("maximE");
        QTest::addColumn<QString>("deduccio");
        QTest::addColumn<QString>("nota");    // what the desk stores
        const QList<QPair<double, QString>> execucio{{10, "08.700"}, {8, "06.700"}, {9.5, "08.200"}, {25, "23.700"}};
        for (const auto &[maxim, nota] : execucio) {
            const QByteArray m = QByteArray::number(maxim);
            QTest::addRow("artistry, maximum E %s", m.constData()) << 1 << maxim << "1,3" << "08.700";
            QTest::addRow("execution, maximum E %s", m.constData()) << 2 << maxim << "1,3" << nota;
        }
        QTest::newRow("artistry, deduction above the maximum E") << 1 << 8.0 << "9" << "01.000";
        QTest::newRow("execution, deduction above the maximum E") << 2 << 8.0 << "9" << "0";
    }
    void phoneDeductionsAsTheDeskConvertsThem()
    {
        QFETCH(int, jutge);
        QFETCH(double, maximE);
        QFETCH(QString, deduccio);
        QFETCH(QString, nota);
        static int n = 0;
        store::Database db = competicioOberta(QStringLiteral("deduccions%1.mdb").arg(++n), 2);
        const scoring::RecompteJutges panel = jutges(1, 4);
        const QString columna = jutge == 1 ? QStringLiteral("E1") : QStringLiteral("E3");

        // Bib 10: the judge's deduction from her phone, on a workstation that converts deductions.
        OpcionsImportacio o;
        o.jutges = panel;
        o.xarxaMobil = 1;
        o.notaMaximaE = maximE;
        IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t10\t1\tE%1\t%2\t0|").arg(jutge).arg(deduccio), o);

        // Bib 11: the scorer types the same deduction in that box, and moves on.
        scoring::Opcions od;
        od.totals = scoring::OpcionsTotals::de(10, maximE, false);
        scoring::EntornFix entornDesk(db, od, panel);
        scoring::DeskEngine desk(entornDesk);
        desk.v().ConvertDeduccio = true;
        desk.v().ColumnaAparellDemanada = 6;
        desk.setTxNum(QStringLiteral("11"));
        desk.BuscarNum();
        QCOMPARE(desk.exercici().num, 11);
        const scoring::Caixa caixa{scoring::Caixa::E, columna.mid(1).toInt() - 1};
        desk.entrarCaixa(caixa);
        desk.setText(caixa, QString(deduccio).replace(QLatin1Char(','), QLatin1Char('.')));
        desk.sortirCaixa(caixa);
        desk.setTxNum(QStringLiteral("10"));
        desk.BuscarNum();

        QCOMPARE(valor(db, columna, 11, 1), nota);
        QCOMPARE(valor(db, columna, 10, 1), valor(db, columna, 11, 1));
    }

    // The marks are fetched from the service and go through the same pass.
    void notesDelServei()
    {
        ServidorProva srv;
        srv.respondreSoap("GetNotas", "1\t13\t2\tD1\t2.5\t0|");
        const QString text = GetNotas({srv.url(), {}}, QStringLiteral("77"), true);
        QVERIFY2(srv.rebudes.first().cos.contains("<IncluirEnviadas>true</IncluirEnviadas>"), srv.rebudes.first().cos.constData());
        store::Database db = store::Database::open(fitxer);
        OpcionsImportacio o;
        o.jutges = jutges(1, 1);
        IMPORTARNOTESSERVICEWEB(db, text, o);
        QCOMPARE(valor(db, "D1", 13, 2), QStringLiteral("02.500"));
    }

    // Penalties from phones are stored as the desk's penalty box keeps a typed one.
    void penalitzacions_data()
    {
        QTest::addColumn<QString>("enviada");
        QTest::addColumn<QString>("desada");
        QTest::newRow("hundredths") << "0.05" << "0.05";
        QTest::newRow("whole and hundredths") << "1.25" << "1.25";
        QTest::newRow("comma") << "0,5" << "0.50";
        QTest::newRow("tenths") << "0.3" << "0.30";
        QTest::newRow("zero leaves it") << "0" << "<null>";
        QTest::newRow("the largest the box takes") << "9.999" << "9.999";
        QTest::newRow("10, refused") << "10" << "<null>";
        QTest::newRow("99, refused") << "99" << "<null>";
    }
    void penalitzacions()
    {
        QFETCH(QString, enviada);
        QFETCH(QString, desada);
        store::Database db = store::Database::open(fitxer);
        db.execute(QStringLiteral("Update Rot set Control = 0, PANALO = null where Num = 14 and Aparell = 1"));
        OpcionsImportacio o;
        o.jutges = jutges(1, 1);
        QStringList refusats;
        EntornImportacio entorn;
        entorn.valorRefusat = [&refusats](const NotaMobil &nota, bool) { refusats << nota.valor; };
        const QVector<ResultatNota> r = IMPORTARNOTESSERVICEWEB(db, QStringLiteral("1\t14\t1\tP\t%1\t0|").arg(enviada), o, entorn);
        QCOMPARE(valor(db, "PANALO", 14, 1), desada);
        // A penalty the desk's box refuses is named as refused, never counted as stored.
        const bool refusada = QString(QTest::currentDataTag()).endsWith(QLatin1String("refused"));
        QCOMPARE(r, QVector<ResultatNota>{refusada ? ResultatNota::Refusada : ResultatNota::Escrita});
        QCOMPARE(refusats, refusada ? QStringList{enviada} : QStringList());
    }

    // Two connections on one file: one imports the phones' marks while the other accepts the
    // exercises (its total made from the D1 it sees, in one statement). The other computer tries
    // its acceptance at the worst moment, between the import's check that the exercise is open and
    // its write of the mark, and again once the import is over: an accepted exercise's D1 never
    // changes afterwards.
    // The fetch of every mark again that the program makes by itself leaves the marks a scorer
    // stored on the open exercise, at any desk on the file and before a restart, and names them;
    // the user's import writes the judges' marks over them, and a file that never had a mark
    // stored takes every mark.
    void refetchKeepsTheScorersMarks_data()
    {
        QTest::addColumn<bool>("represa");  // the program's own fetch of every mark (else the user's import)
        QTest::addColumn<bool>("desada");   // a scorer stored D1 at a desk
        QTest::addColumn<bool>("reinici");  // that desk's program ended before the fetch
        QTest::newRow("re-fetch, stored at another desk") << true << true << false;
        QTest::newRow("re-fetch, stored before a restart") << true << true << true;
        QTest::newRow("re-fetch, nothing stored (older file)") << true << false << false;
        QTest::newRow("the user's import") << false << true << false;
    }
    void refetchKeepsTheScorersMarks()
    {
        QFETCH(bool, represa);
        QFETCH(bool, desada);
        QFETCH(bool, reinici);
        static int n = 0;
        const QString compartit = env->path(QStringLiteral("correccions%1.mdb").arg(++n));
        testsupport::FixtureSpec spec;
        spec.individuals = 3;
        spec.apparatusPerIndividual = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(compartit, spec);
        {
            store::Database db = store::Database::open(compartit);
            db.execute(QStringLiteral("Update Rot set Control = 0, D1 = '04.500', D3 = '04.000', E1 = '08.000', "
                                      "E3 = '08.000' where Num = 10 and Aparell = 1"));
        }
        // Computer B's desk: the scorer corrects D1 and moves on, the exercise still open.
        auto dbB = std::make_unique<store::Database>(store::Database::open(compartit));
        scoring::Opcions ob;
        ob.totals = scoring::OpcionsTotals::de(10, 10, false);
        auto entornB = std::make_unique<scoring::EntornFix>(*dbB, ob, jutges(2, 2));
        auto deskB = std::make_unique<scoring::DeskEngine>(*entornB);
        deskB->v().ConvertDeduccio = false;
        if (desada) {
            deskB->v().ColumnaAparellDemanada = 6;
            deskB->setTxNum(QStringLiteral("10"));
            deskB->BuscarNum();
            QCOMPARE(deskB->exercici().num, 10);
            deskB->entrarCaixa({scoring::Caixa::D, 0});
            deskB->setText({scoring::Caixa::D, 0}, QStringLiteral("5.5"));
            deskB->sortirCaixa({scoring::Caixa::D, 0});
            deskB->setTxNum(QStringLiteral("11"));
            deskB->BuscarNum();
            QCOMPARE(valor(*dbB, QStringLiteral("D1"), 10, 1), QStringLiteral("05.500"));
        }
        if (reinici) {
            deskB.reset();
            entornB.reset();
            dbB.reset();
        }
        // Computer A's pass over the judges' marks of that exercise.
        store::Database dbA = store::Database::open(compartit);
        OpcionsImportacio o;
        o.jutges = jutges(2, 2);
        o.convertDeduccio = false;
        o.xarxaMobil = 1;
        o.conservarCorreccions = represa;
        QStringList conservades;
        EntornImportacio entorn;
        entorn.correccioConservada = [&](int dorsal, int aparell, const QString &columna) {
            conservades << QStringLiteral("%1 %2 %3").arg(dorsal).arg(aparell).arg(columna);
        };
        const QVector<ResultatNota> r =
            IMPORTARNOTESSERVICEWEB(dbA, QStringLiteral("1\t10\t1\tD1\t4.5\t0|2\t10\t1\tD2\t4.3\t0|"), o, entorn);
        const bool kept = represa && desada;
        QCOMPARE(r, (QVector<ResultatNota>{kept ? ResultatNota::Corregida : ResultatNota::Escrita, ResultatNota::Escrita}));
        QCOMPARE(valor(dbA, QStringLiteral("D1"), 10, 1), kept ? QStringLiteral("05.500") : QStringLiteral("04.500"));
        QCOMPARE(valor(dbA, QStringLiteral("D3"), 10, 1), QStringLiteral("04.300"));
        QCOMPARE(conservades, kept ? QStringList{QStringLiteral("10 1 D1")} : QStringList());
    }

    void notesMentreAltreAccepta()
    {
        const QString compartit = env->path(QStringLiteral("compartit.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 4;
        spec.apparatusPerIndividual = 1;
        spec.withMarks = false;
        spec.apostrophes = false;
        testsupport::buildCompetition(compartit, spec);
        store::Database db = store::Database::open(compartit);
        db.execute(QStringLiteral("Update Rot set Control = 0, D1 = '01.000', TOTAL = null"));
        store::Database altre = store::Database::open(compartit);
        // The other computer does not wait for the file: a write it cannot make now is made later.
        sqlite3_busy_timeout(altre.handle(), 0);
        const auto acceptar = [&altre](int dorsal, int aparell) {
            try {
                altre.execute(QStringLiteral("Update Rot set Control = 1, TOTAL = D1 where Num = ? and Aparell = ? and Control = 0"),
                              {dorsal, aparell});
                return true;
            } catch (const store::StoreError &) {
                return false;
            }
        };
        QList<QPair<int, int>> pendents;
        EntornImportacio entorn;
        entorn.abansDEscriure = [&](int dorsal, int aparell) {
            if (!acceptar(dorsal, aparell))
                pendents << qMakePair(dorsal, aparell);
        };
        OpcionsImportacio o;
        o.jutges = jutges(1, 1);
        QString text;
        for (const QVariantList &e : db.rows(QStringLiteral("Select Num, Aparell from Rot")))
            text += QStringLiteral("1\t%1\t%2\tD1\t5\t0|").arg(e.value(0).toInt()).arg(e.value(1).toInt());
        IMPORTARNOTESSERVICEWEB(db, text, o, entorn);
        for (const auto &p : pendents)
            QVERIFY(acceptar(p.first, p.second));
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from Rot where Control = 1 and (TOTAL is null or TOTAL <> D1)")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("Select count(*) from Rot where Control = 1")).toInt(),
                 db.scalar(QStringLiteral("Select count(*) from Rot")).toInt());
    }
};

TORVEL_TEST_CLASS(TstServeiWeb)
#include "tst_serveiweb.moc"
