// The marking's three report forms.
#include <cmath>
#include <sstream>

#include "astro/StringUt.h"
#include "journal/Grade.h"

namespace qnr::journal {

namespace {

std::string Csv(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Latin-1 to HTML: markup characters escaped, the upper half as references.
std::string Html(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c >= 0x80) out += "&#" + std::to_string(c) + ";";
        else if (c >= 0x20) out += static_cast<char>(c);
    }
    return out;
}

std::string Percent(int part, int whole) {
    return whole == 0 ? std::string("-") : FixedStr(100.0L * part / whole, 0) + "%";
}

// The group's deviations as bars within +-2 tolerances: right values green, wrong red.
std::string DeviationSvg(const GroupReport& g) {
    std::vector<const MarkedValue*> shown;
    for (const MarkedValue& v : g.values)
        if (v.mark == Mark::Right || v.mark == Mark::Wrong) shown.push_back(&v);
    if (shown.empty()) return {};
    const int w = 16, h = 120, width = std::max(200, static_cast<int>(shown.size()) * w + 40);
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << h + 20
      << "\" role=\"img\" aria-label=\"deviations\">";
    s << "<line x1=\"30\" y1=\"" << h / 2 << "\" x2=\"" << width << "\" y2=\"" << h / 2 << "\" stroke=\"#888\"/>";
    s << "<text x=\"0\" y=\"12\" font-size=\"10\">+</text><text x=\"0\" y=\"" << h << "\" font-size=\"10\">-</text>";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const MarkedValue& v = *shown[i];
        // Scaled to the value's own tolerance where it has one in its unit.
        double d = v.deviation;
        if (v.unit == "sigma") d /= 3;
        else if (v.unit == "subclasses") d /= 2;
        d = std::max(-2.0, std::min(2.0, d));
        const int len = static_cast<int>(std::lround(std::fabs(d) * (h / 4.0)));
        const int x = 34 + static_cast<int>(i) * w;
        const int y = d >= 0 ? h / 2 - len : h / 2;
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w - 4 << "\" height=\"" << std::max(1, len)
          << "\" fill=\"" << (v.mark == Mark::Right ? "#2e7d32" : "#c62828") << "\"><title>" << Html(v.id) << " "
          << Html(v.quantity) << "</title></rect>";
    }
    s << "<text x=\"34\" y=\"" << h + 14 << "\" font-size=\"10\">deviation from the key, in tolerances (clipped at 2)</text>";
    s << "</svg>";
    return s.str();
}

}  // namespace

std::string GradeText(const ClassReport& report) {
    std::ostringstream out;
    for (const GroupReport& g : report.groups) {
        out << "group = " << g.name << "\n";
        out << "folder = " << g.folder << "\n";
        out << "journal = " << (g.journalFound ? 1 : 0) << "\n";
        out << "journal_records = " << g.records << "\n";
        out << "damaged_lines = " << g.damagedLines << "\n";
        out << "values = " << g.values.size() << "\n";
        out << "right = " << g.Count(Mark::Right) << "\n";
        out << "wrong = " << g.Count(Mark::Wrong) << "\n";
        out << "unidentifiable = " << g.Count(Mark::Unidentifiable) << "\n";
        out << "no_key = " << g.Count(Mark::NoKey) << "\n";
        for (const std::string& p : g.problems) out << "problem = " << p << "\n";
        out << "\n";
    }
    out << "class_folder = " << report.folder << "\n";
    out << "class_groups = " << report.groups.size() << "\n";
    out << "class_values = " << report.values() << "\n";
    out << "class_right = " << report.Count(Mark::Right) << "\n";
    out << "class_wrong = " << report.Count(Mark::Wrong) << "\n";
    out << "class_unidentifiable = " << report.Count(Mark::Unidentifiable) << "\n";
    out << "class_no_key = " << report.Count(Mark::NoKey) << "\n";
    int problems = 0;
    for (const GroupReport& g : report.groups) problems += static_cast<int>(g.problems.size());
    out << "class_problems = " << problems << "\n";
    return out.str();
}

std::string GradeCsv(const ClassReport& report) {
    std::string out = "group,kind,id,object,quantity,value,key,mark,deviation,unit,tolerance,where\n";
    for (const GroupReport& g : report.groups)
        for (const MarkedValue& v : g.values) {
            const bool hasDeviation = v.mark == Mark::Right || v.mark == Mark::Wrong;
            out += Csv(g.name) + "," + Csv(v.kind) + "," + Csv(v.id) + "," + Csv(v.object) + "," + Csv(v.quantity) + "," +
                   Csv(v.value) + "," + Csv(v.key) + "," + MarkName(v.mark) + "," +
                   (hasDeviation ? FixedStr(static_cast<Extended>(v.deviation), 2) : std::string()) + "," + Csv(v.unit) +
                   "," + Csv(v.tolerance) + "," + Csv(v.where) + "\n";
        }
    return out;
}

std::string GradeHtml(const ClassReport& report) {
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Marks: " << Html(report.folder)
      << "</title>\n<style>body{font-family:sans-serif;margin:1.5em;color:#222}"
         "table{border-collapse:collapse;margin:0.5em 0 1em}td,th{border:1px solid #bbb;padding:2px 8px;text-align:left}"
         "th{background:#eee}.right{color:#2e7d32}.wrong{color:#c62828;font-weight:bold}.unidentifiable{color:#8d6e00}"
         ".no-key{color:#777}.problem{color:#c62828}h2{margin-top:1.5em;border-bottom:1px solid #ccc}</style></head><body>\n";
    s << "<h1>Marks of the class in " << Html(report.folder) << "</h1>\n";
    s << "<p>" << report.groups.size() << " groups, " << report.values() << " values: " << report.Count(Mark::Right)
      << " right, " << report.Count(Mark::Wrong) << " wrong, " << report.Count(Mark::Unidentifiable)
      << " not identifiable.</p>\n";
    s << "<table><tr><th>Group</th><th>Values</th><th>Right</th><th>Wrong</th><th>Not identifiable</th><th>Score</th>"
         "<th>Problems</th></tr>\n";
    for (const GroupReport& g : report.groups) {
        const int right = g.Count(Mark::Right), wrong = g.Count(Mark::Wrong);
        s << "<tr><td><a href=\"#g-" << Html(g.name) << "\">" << Html(g.name) << "</a></td><td>" << g.values.size()
          << "</td><td class=\"right\">" << right << "</td><td class=\"wrong\">" << wrong
          << "</td><td class=\"unidentifiable\">" << g.Count(Mark::Unidentifiable) << "</td><td>"
          << Percent(right, right + wrong + g.Count(Mark::Unidentifiable)) << "</td><td class=\"problem\">"
          << g.problems.size() << "</td></tr>\n";
    }
    s << "</table>\n";
    for (const GroupReport& g : report.groups) {
        s << "<h2 id=\"g-" << Html(g.name) << "\">" << Html(g.name) << "</h2>\n<p>" << Html(g.folder) << ": "
          << g.records << " journal records</p>\n";
        if (!g.problems.empty()) {
            s << "<ul>";
            for (const std::string& p : g.problems) s << "<li class=\"problem\">" << Html(p) << "</li>";
            s << "</ul>\n";
        }
        s << DeviationSvg(g) << "\n";
        if (g.values.empty()) continue;
        s << "<table><tr><th>ID</th><th>Object</th><th>Quantity</th><th>Value</th><th>Key</th><th>Mark</th>"
             "<th>Deviation</th><th>Tolerance</th><th>From</th></tr>\n";
        for (const MarkedValue& v : g.values) {
            const bool hasDeviation = v.mark == Mark::Right || v.mark == Mark::Wrong;
            s << "<tr><td>" << Html(v.id) << "</td><td>" << Html(v.object) << "</td><td>" << Html(v.quantity)
              << "</td><td>" << Html(v.value) << "</td><td>" << Html(v.key) << "</td><td class=\"" << MarkName(v.mark)
              << "\">" << MarkName(v.mark) << "</td><td>"
              << (hasDeviation ? FixedStr(static_cast<Extended>(v.deviation), 2) + " " + Html(v.unit) : std::string())
              << "</td><td>" << Html(v.tolerance) << "</td><td>" << Html(v.where) << "</td></tr>\n";
        }
        s << "</table>\n";
    }
    s << "</body></html>\n";
    return s.str();
}

}  // namespace qnr::journal
