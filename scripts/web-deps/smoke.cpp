// Touches every library build-web-deps makes, once, and prints one line per library. Run by
// scripts/web-deps/smoke under node (no canvas there: the GL part reports SKIP) or in a browser.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_opengles2.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>
#include <sqlite3.h>
#include <webp/encode.h>
#include <zlib.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <tweeny/tweeny.h>
#include <CLI/CLI.hpp>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Only report raises this. Lines that a check prints by itself, such as SKIP, leave it alone and
// so cannot fail the run.
int failures = 0;

// A failure is counted and the run goes on, so one broken library does not hide the state of those
// checked after it.
void report(bool ok, const std::string& what, const std::string& detail) {
    std::printf("%s %s: %s\n", ok ? "OK" : "FAIL", what.c_str(), detail.c_str());
    if (!ok) ++failures;
}

// Needs a page with a window object. Without one, or when SDL video does not start, the check
// prints SKIP. Once video is up, any problem counts as a failure.
void checkGl() {
    if (!EM_ASM_INT({ return typeof window != 'undefined'; })) {
        std::printf("SKIP gl: no canvas outside a browser\n");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("SKIP gl: %s\n", SDL_GetError());
        return;
    }
    // These attributes apply to what is created afterwards, so they must come before the window
    // and the context. ES 3.0 is what a browser provides through WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // The context is also null when the window could not be made, so this one test covers both
    // calls and SDL_GetError tells which problem it was.
    if (!context) {
        report(false, "gl", SDL_GetError());
        return;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // The version must begin with "OpenGL ES 3", not merely contain it. The null test comes first
    // because a std::string cannot be built from null.
    report(version && std::string(version).find("OpenGL ES 3") == 0, "gl", version ? version : "(none)");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

// The PNG is the source picture for the JPEG and WebP round trips below, so the check ends early
// if it cannot be loaded.
void checkImage() {
    // IMG_Init returns a mask of the formats that are ready. Only the WebP bit is tested here; PNG
    // and JPEG are proven by decoding real data.
    if (!(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP) & IMG_INIT_WEBP)) {
        report(false, "SDL2_image", IMG_GetError());
        return;
    }
    SDL_Surface* png = IMG_Load("/smoke/Coins.png");
    if (!png) {
        report(false, "SDL2_image png", IMG_GetError());
        return;
    }
    report(png->w > 0 && png->h > 0, "SDL2_image png", fmt::format("{}x{}", png->w, png->h));

    // JPEG: written with SDL_image's own encoder, read back through the decoder.
    std::vector<unsigned char> buffer(1 << 20);
    // The stream writes into a fixed block of 1 << 20 = 1,048,576 bytes and cannot grow, which is
    // the upper limit for the encoded JPEG.
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    // JPEG has no alpha channel, so the picture is first reduced to three bytes a pixel.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB24, 0);
    // The 0 leaves the stream open, because its position is still needed on the next line; 90 is
    // the JPEG quality.
    bool saved = IMG_SaveJPG_RW(rgb, out, 0, 90) == 0;
    // The position after writing is the encoded length, and it must be read before the stream is
    // closed.
    auto jpgSize = SDL_RWtell(out);
    SDL_RWclose(out);
    // The final 1 hands the reading stream to SDL_image, which closes it.
    SDL_Surface* jpg = saved ? IMG_Load_RW(SDL_RWFromConstMem(buffer.data(), int(jpgSize)), 1) : nullptr;
    report(jpg && jpg->w == png->w, "SDL2_image jpg",
           jpg ? fmt::format("{} bytes -> {}x{}", jpgSize, jpg->w, jpg->h) : std::string(IMG_GetError()));

    // WebP: encoded with libwebp, decoded by SDL_image.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    uint8_t* webp = nullptr;
    // ABGR8888 on a little-endian machine lies in memory as R, G, B, A, the byte order this
    // encoder reads. Rows are stepped by pitch, which may exceed four times the width. A size of 0
    // means that encoding failed.
    size_t webpSize =
        WebPEncodeLosslessRGBA(static_cast<uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, &webp);
    SDL_Surface* decoded = webpSize ? IMG_LoadWEBP_RW(SDL_RWFromConstMem(webp, int(webpSize))) : nullptr;
    report(decoded && decoded->w == png->w && decoded->h == png->h, "SDL2_image webp",
           decoded ? fmt::format("{} bytes -> {}x{}", webpSize, decoded->w, decoded->h)
                   : std::string(IMG_GetError()));
    // The decoder reads straight from this block, so it is released only after decoding. It
    // belongs to libwebp and needs WebPFree.
    WebPFree(webp);
    // SDL_FreeSurface ignores null, so pictures that failed to decode need no test of their own.
    for (SDL_Surface* s : {png, rgb, jpg, rgba, decoded}) SDL_FreeSurface(s);
}

void checkTtf() {
    if (TTF_Init() != 0) {
        report(false, "SDL2_ttf", TTF_GetError());
        return;
    }
    TTF_Font* font = TTF_OpenFont("/smoke/DejaVuSans.ttf", 24);
    // The "ü" takes two bytes in UTF-8, so the text also exercises multi-byte decoding in the UTF8
    // variant of the call.
    SDL_Surface* text =
        font ? TTF_RenderUTF8_Blended(font, "Grumpel ü", SDL_Color{255, 255, 255, 255}) : nullptr;
    int major = 0, minor = 0, patch = 0;
    TTF_GetFreeTypeVersion(&major, &minor, &patch);
    // Nine characters at 24 points come out well over 50 pixels wide, so a narrower result means
    // that glyphs are lacking.
    report(text && text->w > 50, "SDL2_ttf",
           text ? fmt::format("\"Grumpel ü\" {}x{}, freetype {}.{}.{}", text->w, text->h, major, minor, patch)
                : std::string(TTF_GetError()));
    SDL_FreeSurface(text);
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
}

void checkMixer() {
    // Chunks are converted to the format of the open device as they load, so the device must be
    // opened first: 44,100 Hz, signed 16-bit, stereo.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        report(false, "SDL2_mixer", Mix_GetError());
        return;
    }
    int inits = Mix_Init(MIX_INIT_OGG);
    Mix_Chunk* wav = Mix_LoadWAV("/smoke/Click.wav");
    report(wav && wav->alen > 0, "SDL2_mixer wav",
           wav ? fmt::format("{} bytes", wav->alen) : std::string(Mix_GetError()));
    // The whole Ogg file decoded into a chunk: proves the Vorbis decoder, not just the container.
    Mix_Chunk* ogg = Mix_LoadWAV("/smoke/BeachMusic.ogg");
    // Both are required: decoded samples and the OGG bit in the mask that Mix_Init returned.
    report(ogg && ogg->alen > 0 && (inits & MIX_INIT_OGG), "SDL2_mixer ogg",
           ogg ? fmt::format("{} bytes decoded", ogg->alen) : std::string(Mix_GetError()));
    // Music takes a different loading path from chunks, so the same file is opened again this way.
    // Nothing is played.
    Mix_Music* music = Mix_LoadMUS("/smoke/BeachMusic.ogg");
    report(music != nullptr, "SDL2_mixer music", music ? "loaded" : Mix_GetError());
    if (music) Mix_FreeMusic(music);
    Mix_FreeChunk(wav);
    Mix_FreeChunk(ogg);
    Mix_CloseAudio();
}

// Drops a ball of radius 0.5 from y=5 onto the plane y=0 and expects its centre to rest at about
// 0.5.
void checkBullet() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above. Being declared after them, it is
    // destroyed before them.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    // A mass of 0 makes the body static, so gravity does not move the ground.
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    world.addRigidBody(&ground);
    btSphereShape ballShape(0.5f);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &ballShape, inertia));
    world.addRigidBody(&ball);
    // 240 steps of 1/60 second are 4 seconds. The fall of 4.5 units takes about 0.96 seconds,
    // which leaves some 3 seconds to settle.
    for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 60.0f);
    float y = ball.getWorldTransform().getOrigin().y();
    report(y > 0.4f && y < 0.6f, "bullet", fmt::format("ball rests at y={:.3f}", y));
    // The bodies are declared after the world and so are destroyed first; they must leave it while
    // they still exist.
    world.removeRigidBody(&ball);
    world.removeRigidBody(&ground);
}

void checkDetour() {
    float bmin[3] = {0, 0, 0}, bmax[3] = {10, 2, 10};
    int w = 0, h = 0;
    // Cells of 0.5 over a 10 by 10 floor give 10 / 0.5 = 20 each way, the numbers tested below.
    rcCalcGridSize(bmin, bmax, 0.5f, &w, &h);
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = 32;
    params.tileHeight = 32;
    // Tile and polygon counts share one reference with a salt. With 32-bit references, 16 tiles
    // take 4 bits and 256 polygons take 8, leaving 20 for the salt; init refuses fewer than 10.
    params.maxTiles = 16;
    params.maxPolys = 256;
    dtStatus status = mesh->init(&params);
    report(dtStatusSucceed(status) && w == 20 && h == 20, "recast/detour",
           fmt::format("grid {}x{}, navmesh init", w, h));
    dtFreeNavMesh(mesh);
}

void checkSqlite() {
    sqlite3* db = nullptr;
    std::string detail;
    bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1),(2),(3);", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    // Starts as null so that sqlite3_finalize, which ignores null, can run even when the statement
    // was never prepared.
    sqlite3_stmt* stmt = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT sum(x) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        ok = sqlite3_column_int(stmt, 0) == 6;
    } else {
        ok = false;
    }
    sqlite3_finalize(stmt);
    // A result of 0 means SQLite was built without its mutexes, so this also checks the build
    // option and not just the query.
    report(ok && sqlite3_threadsafe() == 0, "sqlite",
           fmt::format("{} sum=6, threadsafe={}", sqlite3_libversion(), sqlite3_threadsafe()));
    // The statement was finalized before this, since sqlite3_close refuses a connection that still
    // has one open.
    sqlite3_close(db);
}

void checkZlib() {
    std::string text(10000, 'g');
    // compressBound gives the worst-case size for the buffer. compress then overwrites packedSize
    // with the real length, which is what uncompress must be given.
    uLongf packedSize = compressBound(text.size());
    std::vector<Bytef> packed(packedSize);
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size());
    std::string back(text.size(), '\0');
    // Goes in as the room available and comes back as the number of bytes written.
    uLongf backSize = back.size();
    int rc = uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize);
    report(rc == Z_OK && back == text, "zlib",
           fmt::format("{} {} -> {} bytes", zlibVersion(), text.size(), packedSize));
}

void checkHeaderOnly(int argc, char** argv) {
    auto json = nlohmann::json::parse(R"({"name": "grumpel", "lives": 3})");
    // The cross product of the x and y axes is the z axis, so v.z must be exactly 1.
    glm::vec3 v = glm::cross(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    auto tween = tweeny::from(0.0f).to(10.0f).during(100);
    // Half of a tween from 0 to 10 over 100 is 5; the test below allows 0.1 either way for
    // rounding.
    float half = tween.step(50);
    CLI::App app{"smoke"};
    int level = 1;
    app.add_option("--level", level);
    // The false says that the string holds no program name in front of the options.
    app.parse("--level 4", false);
    spdlog::info("spdlog {}.{}.{} over fmt {}", SPDLOG_VER_MAJOR, SPDLOG_VER_MINOR, SPDLOG_VER_PATCH,
                 FMT_VERSION);
    bool caught = false;
    // Emscripten leaves exception catching off unless the build asks for it, so a real throw and
    // catch shows that it is on.
    try {
        throw std::runtime_error("thrown");
    } catch (const std::exception& e) {
        caught = std::string(e.what()) == "thrown";
    }
    report(json["lives"] == 3 && v.z == 1.0f && half > 4.9f && half < 5.1f && level == 4 && caught,
           "nlohmann/glm/tweeny/CLI11/fmt/spdlog/exceptions",
           fmt::format("{} lives={} z={} tween={} level={}", json["name"].get<std::string>(),
                       int(json["lives"]), v.z, half, level));
    (void)argc;
    (void)argv;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_version linked;
    SDL_GetVersion(&linked);
    // Video is left out here because checkGl starts it by itself, and under node it would have no
    // canvas.
    report(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0, "SDL2",
           fmt::format("{}.{}.{} ({})", linked.major, linked.minor, linked.patch, SDL_GetError()));
    checkGl();
    checkImage();
    checkTtf();
    checkMixer();
    checkBullet();
    checkDetour();
    checkSqlite();
    checkZlib();
    // The JSON and command-line parsers report errors by throwing; caught here, they become a FAIL
    // line and the summary still prints.
    try {
        checkHeaderOnly(argc, argv);
    } catch (const std::exception& e) {
        report(false, "header-only libraries", e.what());
    }
    std::printf("%s\n", failures ? "smoke: FAILED" : "smoke: all OK");
    SDL_Quit();
    return failures ? 1 : 0;
}
