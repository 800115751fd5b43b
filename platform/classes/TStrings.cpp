/*
 * Stores the lines and raises OnChange after the new content is in place, so a handler already
 * sees it. The Qt helpers convert line by line between QString and code page 1252, and the
 * property table passes a stored list to Assign.
 */
#include "platform/classes/TStrings.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"

void TStrings::Add(std::string Line)
{
    FLines.push_back(std::move(Line));
    Changed();
}

void TStrings::Clear()
{
    // Clearing an empty list raises no OnChange, whereas Assign raises it even for equal lines.
    if (FLines.empty())
        return;
    FLines.clear();
    Changed();
}

void TStrings::Assign(std::vector<std::string> Lines)
{
    FLines = std::move(Lines);
    Changed();
}

void TStrings::Changed()
{
    if (OnChange)
        OnChange(this);
}

QStringList QStringListFromStrings(const TStrings& Strings)
{
    QStringList lines;
    lines.reserve(Strings.Count());
    for (const std::string& line : Strings.Lines())
        lines.append(QStringFromCp1252(line));
    return lines;
}

void AssignFromQStringList(TStrings& Strings, const QStringList& Lines)
{
    std::vector<std::string> converted;
    converted.reserve(size_t(Lines.size()));
    for (const QString& line : Lines)
        converted.push_back(Cp1252FromQString(line));
    // A single Assign raises OnChange once for the whole list; Add would raise it per line.
    Strings.Assign(std::move(converted));
}

const PropertyTable& TStrings::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TStrings>(t).Value("Strings", [](TStrings& strings, const StreamValue& v, const ReadContext&) {
            strings.Assign(v.AsStringList());
        });
        return t;
    }();
    return table;
}
