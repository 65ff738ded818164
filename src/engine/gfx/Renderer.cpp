/*
 * Draws a frame: the cameras' scenes first, then the UI quads over them, then an optional capture
 * to a file before the buffers are swapped. For each camera a draw list is built by culling,
 * choosing coarser meshes and sorting, and is then replayed with program and material changes kept
 * few. The steps share GL state: RenderCamera sets target, viewport and scissor before the clear
 * and the draws, and later steps rely on masks and tests being put back. Objects tied to a context
 * are remade or asked for again when the context generation changes.
 */
#include "engine/gfx/Renderer.h"

#include "engine/gfx/Gl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "engine/gfx/Camera.h"
#include "engine/gfx/GlPrograms.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gfx/VertexLayout.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/FileIO.h"

namespace engine {

namespace {

using Planes = std::array<Vec4, 6>;

// Takes the planes straight from the matrix: a point is inside when -w <= x <= w, and likewise for
// y and z, so r3 + r0 is the left plane, r3 - r0 the right one, and so on. glm stores columns,
// hence m[column][row]. The normals point inwards and are not of unit length; for the identity, r3
// + r0 is (1, 0, 0, 1), meaning x >= -1.
Planes FrustumPlanes(const Mat4& m) {
    auto row = [&](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// True only when the sphere lies wholly behind a single plane; one just off a corner may be kept,
// which costs a draw but loses nothing. The radius is scaled by the normal's length instead of
// normalising the plane: for (2, 0, 0, 2) and radius 2 the limit is -4, so a centre at x = -4
// gives -6 and is outside, while x = -2.5 gives -3 and stays.
bool SphereOutside(const Planes& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes) {
        const Vec3 n{p};
        if (glm::dot(n, centre) + p.w < -radius * glm::length(n)) return true;
    }
    return false;
}

// A missing texture, or one without a GL name, is replaced by the white one, so the draws here do
// not sample texture 0.
unsigned TextureOf(Texture* t) {
    const unsigned id = t ? t->GlTexture() : 0;
    return id ? id : GlPrograms::WhiteTexture();
}

// Flags other than Nothing and SolidColor clear depth alone, so the camera draws over the colours
// already there. The clear obeys the scissor that RenderCamera has set.
void ApplyClear(const Camera& camera) {
    if (camera.clearFlags == CameraClearFlags::Nothing) return;
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // glClear obeys the write masks; with depth writes off the old depth would survive and hide
    // new draws.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(bits);
}

}  // namespace

Renderer& Renderer::Get() {
    static Renderer renderer;
    return renderer;
}

void Renderer::PollInput() {
    Window::PumpEvents();
}

// Fills `out` for one camera: what cannot be drawn is skipped, what lies outside the view is
// counted as culled, and the rest goes to the opaque or the transparent list, each sorted in its
// own way.
void Renderer::BuildDrawList(const Camera& camera, DrawList& out) {
    out.Clear();
    const Transform& eye = camera.transform();
    const Vec3 eyePos = eye.position(), forward = eye.forward();
    // Projection times view maps from world space, so the planes are in world space too and
    // spheres need no transform into the camera's.
    const Planes planes = FrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
    // Pixels of the view's height per world unit at a distance of one (perspective) or at any (parallel).
    const float pixelsPerUnit =
        camera.pixelRect().height * 0.5f /
        (camera.orthographic ? std::max(camera.orthographicSize, 1e-6f)
                             : std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f));
    for (MeshRenderer* r : MeshRenderer::all()) {
        Mesh* mesh = r->mesh.get();
        Material* material = r->sharedMaterial.get();
        if (!mesh || !material || mesh->triangles().empty()) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        const Bounds b = mesh->bounds();
        const Vec3 centre{model * Vec4(b.center, 1.0f)};
        // The longest column is the largest stretch of an axis, so the sphere still covers a mesh
        // scaled unevenly: scale (1, 3, 1) gives 3.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (SphereOutside(planes, centre, glm::length(b.extents) * scale)) {
            ++out.culled;
            continue;
        }
        const bool blended = material->shader->transparent() || material->color().a < 1.0f;
        // The distance is depth along the view direction, negative behind the eye, and serves the
        // sorting. The pixel size below uses the straight distance instead.
        DrawItem item{mesh, material, model, glm::dot(centre - eyePos, forward), 0};
        if (mesh->coarser) {
            // The bounding sphere's diameter in pixels. With a 60 degree view 1080 pixels high,
            // pixelsPerUnit is 540 / tan(30) = 935, so radius 1 at distance 10 spans about 187
            // pixels.
            const float across =
                2.0f * glm::length(b.extents) * scale * pixelsPerUnit /
                (camera.orthographic ? 1.0f : std::max(glm::distance(centre, eyePos), 1e-3f));
            // Each step compares with the threshold of the mesh reached so far. At 30 pixels,
            // thresholds of 100, 40 and 10 along the chain lead two steps down, to the mesh with
            // 10. An empty coarser mesh ends the walk.
            while (item.mesh->coarser && !item.mesh->coarser->triangles().empty() &&
                   across < item.mesh->coarserBelow)
                item.mesh = item.mesh->coarser.get();
        }
        // Near to far in bands of doubling depth, so that what stands in front hides the fill behind it
        // (the lawn, the hills and the sky are drawn last); within a band by program (shader kind, with or
        // without a texture), then by material.
        const auto band = static_cast<std::uint64_t>(
            std::clamp(static_cast<int>(std::log2(std::max(item.distance, 1.0f))) + 1, 0, 15));
        // From the top: 4 bits of band, the shader kind from bit 56, the texture flag in bit 55
        // and the low 55 bits of the material's address. The address only groups equal materials;
        // its order means nothing. Depths 5 and 7 share band 3 and 9 falls into band 4; anything
        // nearer than 2, or behind the eye, is in band 1.
        item.sortKey = (band << 60) ^ (static_cast<std::uint64_t>(material->shader->kind()) << 56) ^
                       (static_cast<std::uint64_t>(material->mainTexture != nullptr) << 55) ^
                       (reinterpret_cast<std::uintptr_t>(material) & 0x007fffffffffffffULL);
        (blended ? out.transparent : out.opaque).push_back(item);
    }
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.distance < b.distance;
    });
    // Blending needs what lies behind to be drawn already, so the order is far to near and the
    // sort key is ignored. The stable sort keeps equal depths in the renderers' order, so they do
    // not swap from frame to frame.
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

void Renderer::RenderCamera(Camera& camera) {
    if (!Graphics::hasContext()) {
        // Headless, a solid clear of the target texture is the only visible effect a camera has.
        if (camera.targetTexture && camera.clearFlags == CameraClearFlags::SolidColor)
            camera.targetTexture->Clear(camera.backgroundColor);
        return;
    }
    if (camera.targetTexture) {
        if (!camera.targetTexture->BindForDrawing()) return;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    // Replaces the viewport of the whole target that BindForDrawing has set.
    glViewport(x, y, w, h);
    // A camera with a partial rect clears only its part. A whole target is cleared without the scissor: a
    // scissored clear is a drawn quad on some drivers (a software renderer's whole frame of fill).
    const int targetWidth =
        camera.targetTexture ? camera.targetTexture->width() : RenderTexture::BackbufferWidth();
    const int targetHeight =
        camera.targetTexture ? camera.targetTexture->height() : RenderTexture::BackbufferHeight();
    if (x == 0 && y == 0 && w == targetWidth && h == targetHeight) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    // Comes after the scissor is set: the viewport does not limit glClear, so a half-width camera
    // would otherwise wipe its neighbour's half.
    ApplyClear(camera);
    // list_ is shared by all cameras, so it has to be drawn before the next camera rebuilds it.
    BuildDrawList(camera, list_);
    DrawItems(camera, list_);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws a prepared list into the target and viewport already bound, the opaque items first and
// then the blended ones. It sets the depth, culling and blending state it needs itself.
void Renderer::DrawItems(const Camera& camera, const DrawList& list) {
    const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vec3 eyePos = camera.transform().position();
    const Light* sun = Light::sun();
    // Without a sun the light is black and only the ambient colour remains; the downward direction
    // just keeps the vector valid.
    const Vec3 lightDir = sun ? glm::normalize(sun->transform().forward()) : Vec3{0, -1, 0};
    const Color lc = sun ? sun->color * sun->intensity : Color{0, 0, 0, 1};
    const Color amb = RenderSettings::ambientLight;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
    glActiveTexture(GL_TEXTURE0);
    // The driver's name is asked for once per context, since a new context may come from another
    // renderer.
    if (rendererGeneration_ != Graphics::contextGeneration()) {
        rendererGeneration_ = Graphics::contextGeneration();
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        drawsOnCpu_ = name && Window::IsSoftwareRenderer(name);
    }

    // These remember what is bound, so that neighbours in the sorted list skip repeated state
    // changes. They start empty because other code may have changed the GL state in between.
    const GlProgram* bound = nullptr;
    const Material* boundMaterial = nullptr;
    bool mirrored = false;
    // Unblended draws cover what is behind them: they leave an opaque picture, also where a texture's alpha
    // is 0 (a picture read back on a transparent background keeps what the screen showed).
    bool opaquePass = true;
    auto draw = [&](const DrawItem& item) {
        const GlProgram& p =
            GlPrograms::For(item.material->shader->kind(), item.material->mainTexture != nullptr);
        if (!p.id) return;
        if (&p != bound) {
            bound = &p;
            // Uniform values belong to a program, so the material's have to be set again after a
            // switch.
            boundMaterial = nullptr;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
            glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
            glUniform3f(p.ambient, amb.r, amb.g, amb.b);
            glUniform3f(p.cameraPos, eyePos.x, eyePos.y, eyePos.z);
            glUniform1i(p.mainTex, 0);
            glUniform1f(p.opaque, opaquePass ? 1.0f : 0.0f);
        }
        if (item.material != boundMaterial) {
            boundMaterial = item.material;
            const Material& m = *item.material;
            glBindTexture(GL_TEXTURE_2D, TextureOf(m.mainTexture.get()));
            const Color c = m.color();
            glUniform4f(p.color, c.r, c.g, c.b, c.a);
            glUniform4f(p.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // A mirroring pose (a negative scale) turns the winding over: its front faces wind the other way.
        const bool turned = glm::determinant(glm::mat3(item.model)) < 0;
        // The sign of the determinant tells: scale (-1, 1, 1) gives -1 and flips the winding,
        // while (-1, -1, 1) gives 1 and does not.
        if (turned != mirrored) {
            mirrored = turned;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge
        // (2, -1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const int count = item.mesh->BindForDrawing();
        // The null pointer is an offset of zero into the index buffer that belongs to the mesh's
        // vertex array.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        // A software renderer bins the whole frame on this thread and only then rasterises it on its own
        // threads. Handing it the frame in parts lets them fill the first part while this thread bins the
        // next: the same pixels, sooner.
        if (drawsOnCpu_ && (trianglesSinceFlush_ += count / 3) >= kTrianglesPerHandOver) {
            glFlush();
            // The count is a member, so triangles left over from one camera add to the next one's.
            trianglesSinceFlush_ = 0;
        }
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawItem& item : list.opaque) draw(item);
    if (!list.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5
        // + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones in front, but write no depth, so they
        // do not cut out each other.
        glDepthMask(GL_FALSE);
        opaquePass = false;
        bound = nullptr;  // each program takes the pass's opacity when it is bound again
        for (const DrawItem& item : list.transparent) draw(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The last item may have been a mirrored one.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

// Uploads all quads as one vertex buffer and draws them in runs over what the target holds.
// Expects the target's framebuffer to be bound.
void Renderer::DrawUi(int targetWidth, int targetHeight) {
    const auto& quads = UiBatch::Get().quads();
    if (quads.empty()) return;
    const GlProgram& p = GlPrograms::For(ShaderKind::Ui);
    if (!p.id) return;
    if (uiGeneration_ != Graphics::contextGeneration()) {
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        uiGeneration_ = Graphics::contextGeneration();
        // The vertex array records the attribute layout together with the buffer bound at that
        // moment, so both are bound first and the layout is set once per context.
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        SetInterleavedFloatAttributes({2, 2, 4});  // position, uv, colour
    }
    std::vector<float> vertices;
    // Two triangles of three vertices, eight floats each: 100 quads take 4800 floats.
    vertices.reserve(quads.size() * 6 * 8);
    for (const UiQuad& q : quads)
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            const Vec2 pos = q.corners[corner], uv = q.uvs[corner];
            vertices.insert(vertices.end(),
                            {pos.x, pos.y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a});
        }
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);

    glViewport(0, 0, targetWidth, targetHeight);
    // Quads cover each other by submission order alone, and either winding shows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p.id);
    glUniform2f(p.targetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    glUniform1i(p.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);

    // Runs of quads that share texture, material and clip go in one draw, keeping submission order.
    std::size_t start = 0;
    // Only neighbours are joined: quads with textures A, A, B, A take three draws, since moving
    // the last A forward would change what covers what.
    while (start < quads.size()) {
        const UiQuad& first = quads[start];
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == first.texture &&
               quads[end].material == first.material && quads[end].clip == first.clip)
            ++end;
        // The quad's own texture wins over its material's.
        Texture* texture = first.texture.get();
        if (!texture && first.material) texture = first.material->mainTexture.get();
        glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
        const Color tint = first.material ? first.material->color() : Color::white();
        glUniform4f(p.color, tint.r, tint.g, tint.b, tint.a);
        if (first.clip) {
            const Rect c = *first.clip;
            // The clip is widened to whole pixels: x from 10.3 to 20.2 becomes start 10 and width
            // 21 - 10 = 11. An inverted clip gets size 0 and shows nothing, as GL refuses negative
            // sizes.
            const GLint x0 = static_cast<GLint>(std::floor(c.x)), y0 = static_cast<GLint>(std::floor(c.y));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(0, static_cast<GLint>(std::ceil(c.xMax())) - x0),
                      std::max(0, static_cast<GLint>(std::ceil(c.yMax())) - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Quad indices turn into vertex indices: a run from 2 up to 5 starts at vertex 12 and
        // draws 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::Render() {
    if (!Graphics::hasContext()) {
        if (UiBatch::Get().gatherWhenHeadless()) UiBatch::Get().Collect();
        return;
    }
    UiBatch::Get().Collect();
    const int w = RenderTexture::BackbufferWidth(), h = RenderTexture::BackbufferHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    // A depth mask left off would keep the last frame's depth through the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A copy, so sorting leaves the camera list itself in its own order.
    std::vector<Camera*> cameras = Camera::allCameras();
    // Pictures first, so a camera's render texture seen on screen is this frame's; then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        // A camera with a target texture goes before one on screen whatever their depths: a target
        // at depth 5 precedes the screen at -1. Equal depths keep the list's order.
        const bool aScreen = !a->targetTexture, bScreen = !b->targetTexture;
        return aScreen != bScreen ? bScreen : a->depth < b->depth;
    });
    for (Camera* camera : cameras) RenderCamera(*camera);

    // RenderCamera returns early for an empty rect with its target still bound, so the window is
    // bound again for the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawUi(w, h);
    // The back buffer's contents are undefined after a swap, so the capture has to come first.
    if (!captureFile_.empty()) Capture();
    Window::SwapBuffers();
}

// Writes the finished back buffer as a PNG to captureFile_ and leaves the outcome in
// lastCaptureOk_ and lastCaptureProblem_.
void Renderer::Capture() {
    const int w = RenderTexture::BackbufferWidth(), h = RenderTexture::BackbufferHeight();
    auto frame = Texture2D::Create(w, h);
    auto pixels = RenderTexture::ReadTarget(nullptr, {0, 0, w, h});
    for (Color32& p : pixels) p.a = 255;  // the picture of a window is opaque
    const auto png = frame->SetPixels32(pixels) ? frame->EncodeToPNG() : std::vector<std::uint8_t>{};
    // A failure is the caller's to say, in one line with its reason.
    lastCaptureProblem_.clear();
    if (png.empty())
        lastCaptureProblem_ = "the frame could not be read back or encoded";
    else
        WriteFileAtomic(captureFile_, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                        &lastCaptureProblem_);
    // Success is read from the problem text, which has to be cleared beforehand and stays empty
    // unless a step fills it.
    lastCaptureOk_ = lastCaptureProblem_.empty();
    if (lastCaptureOk_) Log::Info("Frame written to '{}' ({}x{})", captureFile_.string(), w, h);
    // Cleared after a failure too, so one request makes one attempt and is not repeated every
    // frame.
    captureFile_.clear();
}

void Renderer::Shutdown() {
    // The active target is held by a static pointer, which would otherwise keep it until the
    // program's statics are destroyed.
    RenderTexture::active = nullptr;
    Texture2D::ClearCache();
    UiBatch::Get().Clear();
}

}  // namespace engine
