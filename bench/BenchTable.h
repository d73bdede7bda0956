#pragma once
// The figures of a benchmark run: the samples of each side, their median and range, printed as
// a table row and appended to the results file as figure,orvalis,baseline,ratio,unit.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

inline std::string range(const std::vector<double>& samples)
{
    if (samples.empty())
        return "-";
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f-%.2f", *lo, *hi);
    return text;
}

// One row. A figure without a baseline of its own (an absolute goal) passes no baseline samples;
// its baseline and ratio stay empty in the results file.
inline void report(const char* csvPath, const std::string& figure, const std::string& unit,
                   const std::vector<double>& orvalis, const std::vector<double>& baseline)
{
    const double o = median(orvalis);
    const double b = median(baseline);
    const bool hasBaseline = !baseline.empty();
    char ratio[32] = "";
    if (hasBaseline && b > 0)
        std::snprintf(ratio, sizeof ratio, "%.3f", o / b);
    char baseText[32] = "";
    if (hasBaseline)
        std::snprintf(baseText, sizeof baseText, "%.3f", b);
    std::printf("%-22s %12.3f %15s %12s %15s %8s  %s\n", figure.c_str(), o, range(orvalis).c_str(),
                hasBaseline ? baseText : "-", hasBaseline ? range(baseline).c_str() : "-",
                *ratio ? ratio : "-", unit.c_str());
    std::fflush(stdout);
    if (FILE* csv = std::fopen(csvPath, "a")) {
        std::fprintf(csv, "%s,%.3f,%s,%s,%s\n", figure.c_str(), o, baseText, ratio, unit.c_str());
        std::fclose(csv);
    }
}

} // namespace bench
