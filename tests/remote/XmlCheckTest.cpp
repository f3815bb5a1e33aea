// The remote XML check over a real loopback server: what each component writes to the log
// for a document, and the quiet ends of a failed download or a document that is not XML.

#include <gtest/gtest.h>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "platform/web/WebFixture.hpp"
#include "remote/DataLoader_Xml.hpp"
#include "remote/Test_XML.hpp"
#include "remote/XmlText.hpp"

namespace {

constexpr const char* kTwoByThree =
    "<?xml version=\"1.0\"?><Root><A><a1>one</a1><a2>two</a2><a3>three</a3></A>"
    "<B><b1>x</b1><b2><deep>y</deep>z</b2><b3>w</b3></B></Root>";

sptest::TestHttpServer::Answer W(int status, std::string body) {
  return sptest::TestHttpServer::Answer::With(status, std::move(body));
}

class XmlCheckTest : public sptest::WebFixture {
protected:
  // Lines the component logs for the document served as its file.
  template <class C>
  std::vector<std::string> LinesFor(const sptest::TestHttpServer::Answer& answer) {
    server_.Route("/doc.xml", answer);
    sp::ScopedLogMute mute;
    Load([this](sp::Scene& s) { s.CreateObject("XmlCheck").AddComponent<C>().FileURL = server_.Url("/doc.xml"); });
    sp::DebugLog::Get().ClearHistory();
    Frames(2);
    return sp::DebugLog::Get().Last(1000);
  }
};

TEST_F(XmlCheckTest, TwoChildrenWithThreeEachLogTwoPlusSixAndTwoPlusTwelveLines) {
  const auto names = LinesFor<remote::DataLoader_Xml>(W(200, kTwoByThree));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a1", "a2", "a3", "B", "b1", "b2", "b3"}));
  const auto texts = LinesFor<remote::Test_XML>(W(200, kTwoByThree));
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "a1", "one", "a2", "two", "a3", "three", "B", "b1", "x", "b2", "yz",
                                             "b3", "w"}));
  EXPECT_EQ(server_.Hits("/doc.xml"), 2);
}

TEST_F(XmlCheckTest, TheAddressUsedIsKept) {
  LinesFor<remote::DataLoader_Xml>(W(200, kTwoByThree));
  auto* c = scene().FindObjectOfType<remote::DataLoader_Xml>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->XML_DATA_URL, server_.Url("/doc.xml"));
  ASSERT_NE(c->XML_DATA_CONTENTS, nullptr);
  EXPECT_TRUE(c->XML_DATA_CONTENTS->IsDone());
}

TEST_F(XmlCheckTest, ARootWithoutChildrenLogsNothing) {
  EXPECT_TRUE(LinesFor<remote::DataLoader_Xml>(W(200, "<Root/>")).empty());
  EXPECT_TRUE(LinesFor<remote::Test_XML>(W(200, "<Root>just text</Root>")).empty());
}

TEST_F(XmlCheckTest, AFailedDownloadIsLoggedOnceWithTheAddressAndTheReason) {
  for (const int status : {404, 500}) {
    SCOPED_TRACE(status);
    const auto data = LinesFor<remote::DataLoader_Xml>(W(status, "<Root><A><b/></A></Root>"));
    const auto test = LinesFor<remote::Test_XML>(W(status, "<Root><A><b/></A></Root>"));
    for (const auto& lines : {data, test}) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(server_.Url("/doc.xml")), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(std::to_string(status)), std::string::npos) << lines[0];
    }
  }
}

// A document nested this deep, with one text at the bottom.
std::string Nested(std::size_t depth) {
  std::string doc;
  for (std::size_t i = 0; i < depth; ++i) doc += "<n>";
  doc += "bottom";
  for (std::size_t i = 0; i < depth; ++i) doc += "</n>";
  return doc;
}

TEST_F(XmlCheckTest, ADocumentNestedTooDeepIsRefusedWithOneLine) {
  // 60 000 levels once overflowed the stack in the inner-text walk.
  for (const std::size_t depth : {remote::kMaxXmlDepth + 1, std::size_t{60'000}}) {
    SCOPED_TRACE(depth);
    const auto lines = LinesFor<remote::Test_XML>(W(200, Nested(depth)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("deeper than 64 levels"), std::string::npos) << lines[0];
  }
  // At the limit the text at the bottom is still found.
  // (the text is a node too, one level below the deepest element).
  const auto lines = LinesFor<remote::Test_XML>(W(200, Nested(remote::kMaxXmlDepth - 1)));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "bottom");
}

TEST_F(XmlCheckTest, TheLastTopLevelNodeIsTheRoot) {
  // A comment after the document element is the last top-level node: it has no children.
  EXPECT_TRUE(LinesFor<remote::DataLoader_Xml>(W(200, "<Root><A><b/></A></Root><!-- end -->")).empty());
  EXPECT_EQ(LinesFor<remote::DataLoader_Xml>(W(200, "<!-- start --><Root><A><b/></A></Root>")),
            (std::vector<std::string>{"A", "b"}));
}

TEST_F(XmlCheckTest, TextThatIsNotXmlEndsWithTheParsersError) {
  const auto lines = LinesFor<remote::Test_XML>(W(200, "<Root><A></Root>"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not well-formed XML"), std::string::npos) << lines[0];
}

} // namespace
