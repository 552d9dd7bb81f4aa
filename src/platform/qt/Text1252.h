#pragma once
// Core text is 8-bit Windows-1252; Qt text is Unicode. Convert only at the edge.
#include <QString>
#include <string>

namespace tv {

QString FromCore(const std::string& text);
// Text shown that may carry file names or paths (captions, messages, the
// information line, recent files): the names are the file system's bytes,
// UTF-8 here, the rest of the text Windows-1252 (program text is ASCII, the
// same in both). Every well-formed UTF-8 sequence is read as UTF-8, any other
// byte as Windows-1252, so a name and a data text in one message both show as
// they are. For text only shown: ToCore would not give its bytes back.
QString FromCoreWithNames(const std::string& text);
// Characters without a Windows-1252 code become "?".
std::string ToCore(const QString& text);
// A path as the core keeps it: the file system's own bytes, so any name opens.
std::string ToCorePath(const QString& path);

}  // namespace tv
