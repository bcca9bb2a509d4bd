/*
 * Turns OpenCASCADE shapes into STEP or IGES text in memory, and replaces a file only once its
 * text is complete. exportPatches builds the shape from the control points, picks the writer by
 * the format's content and hands the text to FileReplacer. stepAssemblyText goes through an XDE
 * document instead, and its caller gets the text back. The unit and the B-rep mode are set in
 * OpenCASCADE's static parameters, which the whole process shares, so each function sets what it
 * needs again.
 */
#include "export/CadExporter.h"

#include "export/FileReplacer.h"
#include "export/PatchShapeBuilder.h"

#include <IGESControl_Controller.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <Standard_Failure.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepWriter.hxx>

#include <sstream>
#include <stdexcept>

namespace {

constexpr const char* kMillimetre = "MM";
constexpr int kIgesBrepMode = 1; // faces joined by shared edges, rather than loose faces

// OpenCASCADE's writers print their statistics to standard output, which is the program's own
// console (and teapotgen's record of a generation); only failures may still be printed.
void quietenOpenCascade()
{
    // A static's initializer runs once per process, even with several threads calling, so later
    // calls cost nothing. A printer added to the messenger after the first call keeps its own
    // trace level.
    static const bool quiet = [] {
        for (Message_SequenceOfPrinters::Iterator printer(Message::DefaultMessenger()->Printers()); printer.More();
             printer.Next()) {
            printer.Value()->SetTraceLevel(Message_Fail);
        }
        return true;
    }();
    static_cast<void>(quiet);
}

// The writer's model printed to memory rather than to a file of the writer's, so that the one safe
// write writes it.
std::string printed(const Handle(StepData_StepModel) & model)
{
    StepData_StepWriter stepWriter(model);
    // SendModel only fills the step writer's own lines; nothing reaches the stream until Print.
    stepWriter.SendModel(Handle(StepData_Protocol)::DownCast(model->Protocol()));
    std::ostringstream text;
    if (!stepWriter.Print(text)) {
        throw std::runtime_error("OpenCASCADE could not write the STEP text");
    }
    return text.str();
}

} // namespace

std::string CadExporter::stepText(const TopoDS_Shape& shape)
{
    quietenOpenCascade();
    STEPControl_Writer writer;
    // Set once the writer exists, because making it registers the STEP parameters, and before
    // Transfer, which converts the lengths by it.
    Interface_Static::SetCVal("write.step.unit", kMillimetre);
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) {
        throw std::runtime_error("OpenCASCADE could not put the surfaces into STEP");
    }
    return printed(writer.Model());
}

std::string CadExporter::stepAssemblyText(const std::string& name, const std::vector<Product>& products)
{
    quietenOpenCascade();
    const Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const TDF_Label assembly = shapes->NewShape();
    // Standard_True has the name's bytes read as UTF-8, so letters outside ASCII survive.
    TDataStd_Name::Set(assembly, TCollection_ExtendedString(name.c_str(), Standard_True));
    for (const Product& product : products) {
        // Standard_False keeps a compound shape as one part; otherwise it would be split into a
        // subassembly with parts of its own.
        const TDF_Label part = shapes->AddShape(product.shape, Standard_False);
        TDataStd_Name::Set(part, TCollection_ExtendedString(product.name.c_str(), Standard_True));
        // The identity location leaves each part where its shape's coordinates already put it.
        shapes->AddComponent(assembly, part, TopLoc_Location());
    }
    // Adding components does not refresh the assembly's own shape; this rebuilds it from them
    // before the transfer reads the document.
    shapes->UpdateAssemblies();
    Interface_Static::SetCVal("write.step.unit", kMillimetre);
    STEPCAFControl_Writer writer;
    writer.SetNameMode(Standard_True);
    const bool transferred = writer.Transfer(document, STEPControl_AsIs);
    // The application is a single shared object that holds on to open documents, so this one is
    // closed before the failure check, on success and failed transfer alike. The STEP model
    // belongs to the writer and can still be printed afterwards.
    application->Close(document);
    if (!transferred) {
        throw std::runtime_error("OpenCASCADE could not put the assembly into STEP");
    }
    return printed(writer.ChangeWriter().Model());
}

std::string CadExporter::igesText(const TopoDS_Shape& shape)
{
    quietenOpenCascade();
    // Registers the IGES parameters, so it has to come before the B-rep mode is set.
    IGESControl_Controller::Init();
    Interface_Static::SetIVal("write.iges.brep.mode", kIgesBrepMode);
    IGESControl_Writer writer(kMillimetre, kIgesBrepMode);
    if (!writer.AddShape(shape)) {
        throw std::runtime_error("OpenCASCADE could not put the surfaces into IGES");
    }
    writer.ComputeModel();
    std::ostringstream text;
    if (!writer.Write(text)) {
        throw std::runtime_error("OpenCASCADE could not write the IGES text");
    }
    return text.str();
}

void CadExporter::exportPatches(const std::vector<Vertex>& patchPoints, const ExportFormat& format,
                                const std::string& path)
{
    std::string text;
    try {
        const TopoDS_Shape shape = PatchShapeBuilder::build(patchPoints);
        // Any content other than Iges ends up as STEP, so the caller must pass only the two CAD
        // formats here.
        text = format.content == ExportContent::Iges ? igesText(shape) : stepText(shape);
    } catch (const Standard_Failure& failure) {
        // OpenCASCADE's own exceptions are not standard ones; the caller reports standard ones.
        throw std::runtime_error(std::string("OpenCASCADE failed: ") + failure.GetMessageString());
    }
    FileReplacer::replaceContents(path, text.data(), text.size());
}
