/*
 * Builds the encoder rows and their assign logic from two XML files below the main directory and
 * takes them down again in a fixed order. The first file gives bays, screen and groups and yields
 * one EncoderRow per entry; the second names the rows that get an AssignLogic. FollowLogic comes
 * last and connects the desk's keys and status values to those logics. Each stage holds references
 * to the one before it, so construction runs from rows to logics to FollowLogic and destruction
 * the other way.
 */
#include "TCXEncoderAssignImpl.h"

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"

namespace tcxencoderassign {

namespace {

constexpr wchar_t kRowsFile[] = L"\\system\\tcxEncoderAssign\\tcxEncoderassign.xml";
constexpr wchar_t kModesFile[] = L"\\system\\tcxEncoderAssign\\assignmodes.xml";

std::unique_ptr<xml::Node> loadRoot(xml::Xml& xml, const std::wstring& path, const wchar_t* root) {
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  document->load(path);
  return document->findNode(root);
}

// Gives the texts in node order, and an empty list when nothing matches. Order counts for bays and
// groups, as values are handed out by position.
std::vector<std::string> texts(const xml::Node& node, const std::string& path) {
  std::vector<std::string> found;
  const std::unique_ptr<xml::Nodes> nodes = node.findNodes(path);
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    found.push_back(nodes->getAt(i)->getTextNarrow());
  return found;
}

zelk::Attributes& deskParameter(status::Status& status, const std::string& name) {
  return status.categories().find("Desk").parameters().find(name).getAttributes();
}

}  // namespace

EncoderAssignConfiguration readEncoderAssignConfiguration(xml::Xml& xml, const std::wstring& mainDirectory) {
  const std::unique_ptr<xml::Node> root = loadRoot(xml, mainDirectory + kRowsFile, L"TcxEncoderAssign");
  EncoderAssignConfiguration configuration;
  // The temporary node from findNode lives until the end of this full expression, so passing it by
  // reference is sound.
  configuration.bays = texts(*root->findNode("Bays"), "Bay");
  configuration.screen = root->findNode("Screen")->getTextNarrow();
  const std::unique_ptr<xml::Nodes> rows = root->findNode("EncoderRows")->findNodes("EncoderRow");
  for (std::int32_t i = 0; i < rows->getCount(); ++i) {
    const std::unique_ptr<xml::Node> row = rows->getAt(i);
    EncoderRowConfiguration& made = configuration.rows.emplace_back();
    made.name = row->findNode("Name")->getTextNarrow();
    made.groups = texts(*row->findNode("ConditionalControlGroups"), "ConditionalControlGroup");
  }
  return configuration;
}

// A row named only in the first file still exists as an EncoderRow but gets no logic, so presses
// for it return false.
std::vector<std::string> readAssignModeRows(xml::Xml& xml, const std::wstring& mainDirectory) {
  const std::unique_ptr<xml::Node> root = loadRoot(xml, mainDirectory + kModesFile, L"AssignModes");
  std::vector<std::string> names;
  const std::unique_ptr<xml::Nodes> rows = root->findNode("EncoderRows")->findNodes("EncoderRow");
  for (std::int32_t i = 0; i < rows->getCount(); ++i)
    names.push_back(rows->getAt(i)->findNode("Name")->getTextNarrow());
  return names;
}

TCXEncoderAssignImpl::TCXEncoderAssignImpl(const EncoderAssignServices& services) {
  const EncoderAssignConfiguration configuration = readEncoderAssignConfiguration(services.xml, services.mainDirectory);
  // Each row sits behind its own unique_ptr, so its address stays the same while rows_ grows; the
  // modes keep references to it.
  for (const EncoderRowConfiguration& row : configuration.rows)
    rows_.push_back(std::make_unique<EncoderRow>(services.gui, configuration, row));

  status::Status& status = services.status;
  // Modifier, solo and LED are looked up once and shared by the logics of all rows; the values and
  // the fast-assign state are looked up per row.
  zelk::Attribute& modifier = deskParameter(status, "Current Rovudivado Tactronix Modifier").find("Value");
  zelk::Attribute& solo =
      status.categories().find("Solo").parameters().find("Active Output Solo").getAttributes().find("Value");
  zelk::Attribute& led =
      services.desk.bays().find("Rovudivado 1").leds().find("User Row Assign").getAttributes().find("Value");
  for (const std::string& name : readAssignModeRows(services.xml, services.mainDirectory)) {
    EncoderRow* encoderRow = row(name);
    // A name in the modes file must match a row of the rows file; otherwise construction stops
    // here.
    if (encoderRow == nullptr) throw NotFoundExceptionImpl("the encoder row '" + name + "' is not configured");
    zelk::Attributes& values = deskParameter(status, name);
    const std::string state = name == kUpperRow ? "Upper Fast Assign Mode" : "Lower Fast Assign Mode";
    // Used during construction only; the modes keep references to the attributes and channels
    // named in it, not to this struct.
    const AssignLogicParts parts{
        values.find("User Mode Values"),
        values.find("Default Mode Values"),
        led,
        solo,
        {services.desk, services.mixer.channels(), deskParameter(status, state).find("Value"), modifier},
        services.product == L"Ke1"};
    logics_.add(name, std::make_unique<AssignLogic>(*encoderRow, parts));
  }
  // Created after the loop, so that it starts listening when the logics it presses are in place.
  follow_ = std::make_unique<FollowLogic>(status, services.desk, logics_);
}

TCXEncoderAssignImpl::~TCXEncoderAssignImpl() {
  // Stops the keys and status values first, so none can press a logic that is being deleted.
  follow_.reset();
  // Must come before the rows are deleted, since the modes refer to them and the follow and
  // fast-assign modes listen until destroyed.
  logics_.clear();
  rows_.clear();
}

// The pointer stays owned by rows_ and is valid until the rows are cleared; null means that no row
// has this name.
EncoderRow* TCXEncoderAssignImpl::row(const std::string& name) {
  for (const auto& row : rows_) {
    if (row->name() == name) return row.get();
  }
  return nullptr;
}

std::vector<std::string> TCXEncoderAssignImpl::rowNames() const {
  std::vector<std::string> names;
  for (const auto& row : rows_)
    names.push_back(row->name());
  return names;
}

}  // namespace tcxencoderassign
