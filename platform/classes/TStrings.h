// TStrings / TStringList: an ordered list of 8-bit lines in code page 1252, as the lines of a
// band are stored.
#pragma once

#include "platform/classes/TObject.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class PropertyTable;

class TStrings : public TPersistent {
public:
    // "Strings": the list of lines, as the form stores it.
    static const PropertyTable& Properties();

    int Count() const { return int(FLines.size()); }
    const std::string& Strings(int Index) const { return FLines.at(size_t(Index)); }
    void Add(std::string Line);
    void Clear();
    void Assign(std::vector<std::string> Lines);
    const std::vector<std::string>& Lines() const { return FLines; }

    TNotifyEvent OnChange;

private:
    void Changed();

    std::vector<std::string> FLines;
};

class TStringList : public TStrings { };

QStringList QStringListFromStrings(const TStrings& Strings);
void AssignFromQStringList(TStrings& Strings, const QStringList& Lines);
