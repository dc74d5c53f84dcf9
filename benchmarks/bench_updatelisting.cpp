// The update listing's page parse over pages up to the largest a page may be (1 MiB): a server's
// directory page of packages, each with its checksum beside it, a bare body of short names cut by "/"
// (the most names a page can hold), one element with tens of thousands of attributes and a document
// type declaring tens of thousands of entities. The time per byte should not grow with the page: the
// parse is linear (Complexity reports the fit).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "listingpages.h"
#include "loopbackhttpserver.h"
#include "settings/maintenance/updatelisting.h"

namespace {
QString DirectoryPageOf(int packages)
{
    QStringList entries;
    for (int i = 0; i < packages; ++i) {
        const QString name = QString("Zq5_%1.tar.gz").arg(i, 6, 10, QChar('0'));
        entries << name << name + ".sha256";
    }
    return QString::fromUtf8(LoopbackHttpServer::DirectoryPage("/monitor/v1/Zq5/", entries));
}

QString ShortNamesOf(int packages)
{
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < packages; ++i)
        page += QString("Zq5_%1.gz/").arg(i);
    return page + QStringLiteral("</body></html>");
}

void Parse(benchmark::State &state, const QString &page, int packages)
{
    if (page.toUtf8().size() > UpdateListing::MaxPageBytes) {
        state.SkipWithError("page above the size limit");
        return;
    }
    for (auto _ : state) {
        const UpdateListing::Page parsed = UpdateListing::ParsePage(page);
        if (parsed.packages.size() != packages) {
            state.SkipWithError("packages lost");
            return;
        }
        benchmark::DoNotOptimize(parsed.packages.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
    state.SetComplexityN(page.size());
    state.counters["page_kB"] = page.toUtf8().size() / 1024.0;
}

void BM_DirectoryPage(benchmark::State &state)
{
    const int packages = int(state.range(0));
    Parse(state, DirectoryPageOf(packages), packages);
}
BENCHMARK(BM_DirectoryPage)->ArgName("packages")->RangeMultiplier(2)->Range(240, 3840)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ShortNames(benchmark::State &state)
{
    const int packages = int(state.range(0));
    Parse(state, ShortNamesOf(packages), packages);
}
// 80000 names fill a page nearly to its limit (about 1 MB).
BENCHMARK(BM_ShortNames)->ArgName("packages")->RangeMultiplier(2)->Range(5000, 80000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ManyAttributes(benchmark::State &state)
{
    Parse(state, ManyAttributesPage(int(state.range(0))), 1);
}
// 80000 attributes make a page of about 770 kB.
BENCHMARK(BM_ManyAttributes)->ArgName("attributes")->RangeMultiplier(2)->Range(10000, 80000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ManyDeclarations(benchmark::State &state)
{
    Parse(state, ManyDeclarationsPage(int(state.range(0))), 1);
}
BENCHMARK(BM_ManyDeclarations)->ArgName("declarations")->RangeMultiplier(2)->Range(5000, 40000)->Complexity()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
