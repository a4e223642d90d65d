#include "engine/graphics/shader.h"

#include "engine/graphics/graphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

// Statements are separated by runs of tabs, which GLSL reads as plain whitespace. Both vertex programs
// also give their world position as gl_ClipVertex, for the clip planes of QXGfxClipToBox; without
// planes enabled it changes nothing.
static const char kColorVertex[] = "uniform mat4 uPMatrix;\t\t\t"
                                   "uniform mat4 uVMatrix;\t\t\t"
                                   "uniform mat4 uWorldMatrix;\t\t\t"
                                   "attribute vec4 aPosition;\t\t\t"
                                   "attribute vec4 aColor;\t\t\t"
                                   "varying vec4 vColor;\t\t\t"
                                   "void main()\t\t\t"
                                   "{\t\t\t\t"
                                   "vColor = aColor;\t\t\t\t"
                                   "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;\t\t\t\t"
                                   "gl_ClipVertex = uWorldMatrix * aPosition;\t\t\t"
                                   "}";

static const char kColorFragment[] = "uniform vec4 uBlendColor;\t\t\t"
                                     "uniform float uTransparencyValue;\t\t\t"
                                     "uniform vec4 uTintColor;\t\t\t"
                                     "varying vec4 vColor;\t\t\t"
                                     "void main()\t\t\t"
                                     "{\t\t\t\t"
                                     "gl_FragColor.x = (vColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * "
                                     "uBlendColor.w) * uTintColor.x;\t\t\t\t"
                                     "gl_FragColor.y = (vColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * "
                                     "uBlendColor.w) * uTintColor.y;\t\t\t\t"
                                     "gl_FragColor.z = (vColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * "
                                     "uBlendColor.w) * uTintColor.z;\t\t\t\t"
                                     "gl_FragColor.w = vColor.w * uTransparencyValue * uTintColor.w;\t\t\t"
                                     "}";

// The texture program's parts, shared with its darkened form below.
#define QX_TEXTURE_VERTEX_DECLARATIONS                                                                       \
    "uniform mat4 uPMatrix;\t\t\t"                                                                           \
    "uniform mat4 uVMatrix;\t\t\t"                                                                           \
    "uniform mat4 uWorldMatrix;\t\t\t"                                                                       \
    "attribute vec4 aPosition;\t\t\t"                                                                        \
    "attribute vec2 aTextureCoordinate;\t\t\t"                                                               \
    "varying vec2 vTextureCoordinate;\t\t\t"
#define QX_TEXTURE_VERTEX_BODY                                                                               \
    "vTextureCoordinate = aTextureCoordinate;\t\t\t\t"                                                       \
    "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;\t\t\t\t"                                  \
    "gl_ClipVertex = uWorldMatrix * aPosition;\t\t\t"
#define QX_TEXTURE_FRAGMENT_DECLARATIONS                                                                     \
    "uniform sampler2D uTexture;\t\t\t"                                                                      \
    "uniform vec4 uBlendColor;\t\t\t"                                                                        \
    "uniform vec2 uTextureOffset;\t\t\t"                                                                     \
    "uniform float uTransparencyValue;\t\t\t"                                                                \
    "uniform vec4 uTintColor;\t\t\t"                                                                         \
    "varying vec2 vTextureCoordinate;\t\t\t"
#define QX_TEXTURE_FRAGMENT_BODY                                                                             \
    "vec2 offsetTexCoord = vTextureCoordinate;\t\t\t\t"                                                      \
    "offsetTexCoord.x += uTextureOffset.x;\t\t\t\t"                                                          \
    "offsetTexCoord.y += uTextureOffset.y;\t\t\t\t"                                                          \
    "if(offsetTexCoord.x > 1.0)\t\t\t\t\t"                                                                   \
    "offsetTexCoord.x -= 1.0;\t\t\t\t"                                                                       \
    "if(offsetTexCoord.y > 1.0)\t\t\t\t\t"                                                                   \
    "offsetTexCoord.y -= 1.0;\t\t\t\t"                                                                       \
    "gl_FragColor = texture2D(uTexture, offsetTexCoord);\t\t\t\t"                                            \
    "gl_FragColor.x = (gl_FragColor.x * (1.0 - uBlendColor.w) + "                                            \
    "uBlendColor.x * uBlendColor.w) * uTintColor.x;\t\t\t\t"                                                 \
    "gl_FragColor.y = (gl_FragColor.y * (1.0 - uBlendColor.w) + "                                            \
    "uBlendColor.y * uBlendColor.w) * uTintColor.y;\t\t\t\t"                                                 \
    "gl_FragColor.z = (gl_FragColor.z * (1.0 - uBlendColor.w) + "                                            \
    "uBlendColor.z * uBlendColor.w) * uTintColor.z;\t\t\t\t"                                                 \
    "gl_FragColor.w *= (uTransparencyValue * uTintColor.w);\t\t\t"

static const char kTextureVertex[] = QX_TEXTURE_VERTEX_DECLARATIONS "void main()\t\t\t"
                                                                    "{\t\t\t\t" QX_TEXTURE_VERTEX_BODY "}";

static const char kTextureFragment[] =
    QX_TEXTURE_FRAGMENT_DECLARATIONS "void main()\t\t\t"
                                     "{\t\t\t\t" QX_TEXTURE_FRAGMENT_BODY "}";

// The texture program darkened by a black mask over the world (QXGfxDarkenByMask): the mask's texture
// coordinate is an affine function of the world position (uMaskU, uMaskV) whose constants hold the mask's
// offset; the colour keeps 1 - the mask's alpha there, the alpha is untouched.
static const char kDarkenedVertex[] = QX_TEXTURE_VERTEX_DECLARATIONS
    "uniform vec3 uMaskU;\t\t\t"
    "uniform vec3 uMaskV;\t\t\t"
    "varying vec2 vMaskCoordinate;\t\t\t"
    "void main()\t\t\t"
    "{\t\t\t\t" QX_TEXTURE_VERTEX_BODY "vec3 world = vec3((uWorldMatrix * aPosition).xy, 1.0);\t\t\t\t"
    "vMaskCoordinate = vec2(dot(uMaskU, world), dot(uMaskV, world));\t\t\t"
    "}";

// The darkening by the mask, shared by the darkened programs: the colour kept by 1 - the mask's alpha at
// the coordinate the vertex stage gives, offset included; past 1.0 the mask texture's own repeat wraps it,
// as the texture program wraps its offset coordinates. No offset or wrap is left to each fragment.
#define QX_MASK_DECLARATIONS                                                                                 \
    "uniform sampler2D uMask;\t\t\t"                                                                         \
    "varying vec2 vMaskCoordinate;\t\t\t"
#define QX_MASK_BODY "gl_FragColor.xyz *= 1.0 - texture2D(uMask, vMaskCoordinate).w;\t\t\t"

static const char kDarkenedFragment[] = QX_TEXTURE_FRAGMENT_DECLARATIONS QX_MASK_DECLARATIONS
    "void main()\t\t\t"
    "{\t\t\t\t" QX_TEXTURE_FRAGMENT_BODY QX_MASK_BODY "}";

// The copy program: the texture program's vertex stage and only its texel fetch. With no tint, fade, offset
// or blend colour the texture program gives exactly this texel, through several more operations a pixel;
// and the GL driver may copy such a picture by a faster way of its own.
static const char kCopyFragment[] = "uniform sampler2D uTexture;\t\t\t"
                                    "varying vec2 vTextureCoordinate;\t\t\t"
                                    "void main()\t\t\t"
                                    "{\t\t\t\t"
                                    "gl_FragColor = texture2D(uTexture, vTextureCoordinate);\t\t\t"
                                    "}";

// The tinted copy program: the texel through the tint and fade alone, as the texture program gives it
// with no offset or blend colour.
#define QX_TINTED_COPY_DECLARATIONS                                                                          \
    "uniform sampler2D uTexture;\t\t\t"                                                                      \
    "uniform float uTransparencyValue;\t\t\t"                                                                \
    "uniform vec4 uTintColor;\t\t\t"                                                                         \
    "varying vec2 vTextureCoordinate;\t\t\t"
#define QX_TINTED_COPY_BODY                                                                                  \
    "gl_FragColor = texture2D(uTexture, vTextureCoordinate);\t\t\t"                                          \
    "gl_FragColor.xyz *= uTintColor.xyz;\t\t\t"                                                              \
    "gl_FragColor.w *= (uTransparencyValue * uTintColor.w);\t\t\t"

static const char kTintedCopyFragment[] = QX_TINTED_COPY_DECLARATIONS "void main()\t\t\t"
                                                                      "{\t\t\t\t" QX_TINTED_COPY_BODY "}";

// The copy programs' stand-in while a darkness mask is in force: the tinted copy's colour darkened as the
// darkened program darkens, with the darkened program's vertex stage.
static const char kDarkenedCopyFragment[] =
    QX_TINTED_COPY_DECLARATIONS QX_MASK_DECLARATIONS "void main()\t\t\t"
                                                     "{\t\t\t\t" QX_TINTED_COPY_BODY QX_MASK_BODY "}";

const char* const gQXGfxVertexSources[3] = {"", kColorVertex, kTextureVertex};
const char* const gQXGfxFragmentSources[3] = {"", kColorFragment, kTextureFragment};

// Slot 0 stays 0 (no program); slot 3 is the darkened texture program. The names are kept after
// Shader::Destroy.
constexpr unsigned int kDarkenedSlot = 3;
static GLuint sPrograms[4] = {0, 0, 0, 0};
static bool sDarkenedSelected = false;
static GLuint sCopyProgram = 0;
static GLuint sTintedCopyProgram = 0;
static GLuint sDarkenedCopyProgram = 0;

namespace
{
// The uniforms the layer sets, draw after draw: their locations are found once per program, and the
// value last written is kept beside them, so that a draw which changes nothing writes nothing.
const char* const kKnownUniforms[] = {
    "uPMatrix",    "uVMatrix",       "uWorldMatrix", "uTintColor", "uTransparencyValue",
    "uBlendColor", "uTextureOffset", "uTexture",     "uMask",      "uMaskU",
    "uMaskV"};
constexpr int kKnownCount = sizeof(kKnownUniforms) / sizeof(kKnownUniforms[0]);

struct KnownUniform
{
    GLint location = -1;
    float values[16] = {};
    int intValue = 0;
    // Written while another program was in use (GL writes only into the program in use): sent when this
    // program is next put in use, as a float vector of count values or as the integer.
    bool pending = false;
    int count = 0;
    bool isInt = false;
};

struct ProgramRecord
{
    GLuint program = 0;
    KnownUniform uniforms[kKnownCount];
    GLint attributes[3] = {-1, -1, -1};
};

// The colour, texture, darkened, copy, tinted copy and darkened copy programs.
ProgramRecord sRecords[6];
// The program GL has in use, as far as the layer knows: draws leave theirs in use, so that draws through
// one program after another do not switch back and forth.
GLuint sInUse = 0;
bool sInUseKnown = false;

bool InUse(GLuint program)
{
    return sInUseKnown && sInUse == program;
}

// Whether a write goes to GL now: a known uniform of a program not in use keeps it pending for the
// program's next use; any other uniform is written with its program put in use.
bool SendsNow(GLuint program, KnownUniform* known)
{
    if (!known)
    {
        QXGfxShaderUse(program);
        return true;
    }
    known->pending = !InUse(program);
    return !known->pending;
}

const char* const kAttributes[3] = {"aPosition", "aColor", "aTextureCoordinate"};

int KnownIndex(const char* name)
{
    for (int i = 0; i < kKnownCount; ++i)
    {
        if (std::strcmp(kKnownUniforms[i], name) == 0)
            return i;
    }
    return -1;
}

ProgramRecord* RecordOf(GLuint program)
{
    if (program == 0)
        return nullptr;
    for (ProgramRecord& record : sRecords)
    {
        if (record.program == program)
            return &record;
    }
    return nullptr;
}

// A freshly linked program holds 0 in every uniform; a program that did not link has no locations.
void Record(ProgramRecord& record, GLuint program)
{
    record = ProgramRecord{};
    record.program = program;
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return;
    for (int i = 0; i < kKnownCount; ++i)
        record.uniforms[i].location = glGetUniformLocation(program, kKnownUniforms[i]);
    for (int i = 0; i < 3; ++i)
        record.attributes[i] = glGetAttribLocation(program, kAttributes[i]);
}

// The known uniform of program under name, null for any other (or when the program lacks it).
KnownUniform* KnownOf(GLuint program, const char* name, bool* other)
{
    ProgramRecord* record = RecordOf(program);
    const int index = record && name ? KnownIndex(name) : -1;
    *other = index < 0;
    if (index < 0 || record->uniforms[index].location < 0)
        return nullptr;
    return &record->uniforms[index];
}

// The location of a uniform, with the record beside it for a known one (known stays null for any other
// name, whose location is looked up by name); -1 when the program lacks it.
GLint Resolve(GLuint program, const char* name, KnownUniform** known)
{
    bool other = false;
    *known = KnownOf(program, name, &other);
    if (*known)
        return (*known)->location;
    return other ? glGetUniformLocation(program, name) : -1;
}
} // namespace

unsigned int QXGfxShaderProgram(unsigned int mode)
{
    if (mode == 2 && sDarkenedSelected)
        return sPrograms[kDarkenedSlot];
    return mode < 3 ? sPrograms[mode] : 0;
}

void QXGfxShaderSelectDarkened(bool darkened)
{
    sDarkenedSelected = darkened;
}

unsigned int QXGfxCopyProgram(bool tinted)
{
    if (sDarkenedSelected)
        return sDarkenedCopyProgram;
    return tinted ? sTintedCopyProgram : sCopyProgram;
}

int QXGfxShaderUniformLocation(unsigned int program, const char* name)
{
    if (program == 0 || !name)
        return -1;
    KnownUniform* known = nullptr;
    return Resolve(program, name, &known);
}

int QXGfxShaderAttribLocation(unsigned int program, const char* name)
{
    if (program == 0 || !name)
        return -1;
    const ProgramRecord* record = RecordOf(program);
    for (int i = 0; record && i < 3; ++i)
    {
        if (std::strcmp(kAttributes[i], name) == 0)
            return record->attributes[i];
    }
    return glGetAttribLocation(program, name);
}

// A vector of 1 to 4 floats or a 4 by 4 matrix; any other count is no uniform the layer writes.
static bool Writable(int count)
{
    return (count >= 1 && count <= 4) || count == 16;
}

static void Upload(GLint location, const float* values, int count)
{
    if (count == 16)
    {
        glUniformMatrix4fv(location, 1, GL_FALSE, values);
        return;
    }
    const PFNGLUNIFORM1FVPROC vectors[4] = {glUniform1fv, glUniform2fv, glUniform3fv, glUniform4fv};
    vectors[count - 1](location, 1, values);
}

void QXGfxShaderWriteUniform(unsigned int program, const char* name, const float* values, int count,
                             bool always)
{
    if (program == 0 || !name || !values || !Writable(count))
        return;
    KnownUniform* known = nullptr;
    const GLint location = Resolve(program, name, &known);
    if (location == -1)
        return;
    if (known)
    {
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
        if (!always && std::memcmp(known->values, values, bytes) == 0 && !known->pending)
            return;
        std::memcpy(known->values, values, bytes);
        known->count = count;
        known->isInt = false;
    }
    if (SendsNow(program, known))
        Upload(location, values, count);
}

void QXGfxShaderWriteUniformInt(unsigned int program, const char* name, int value)
{
    if (program == 0 || !name)
        return;
    KnownUniform* known = nullptr;
    const GLint location = Resolve(program, name, &known);
    if (location == -1 || (known && known->intValue == value && !known->pending))
        return;
    if (known)
    {
        known->intValue = value;
        known->isInt = true;
    }
    if (SendsNow(program, known))
        glUniform1i(location, value);
}

void QXGfxShaderUse(unsigned int program)
{
    if (InUse(program))
        return;
    glUseProgram(program);
    sInUse = program;
    sInUseKnown = true;
    ProgramRecord* record = RecordOf(program);
    if (!record)
        return;
    for (KnownUniform& u : record->uniforms)
    {
        if (!u.pending)
            continue;
        u.pending = false;
        if (u.isInt)
            glUniform1i(u.location, u.intValue);
        else
            Upload(u.location, u.values, u.count);
    }
}

void QXGfxShaderForgetUse()
{
    sInUseKnown = false;
}

const float* QXGfxShaderUniformValue(unsigned int program, const char* name)
{
    bool other = false;
    const KnownUniform* known = name ? KnownOf(program, name, &other) : nullptr;
    return known ? known->values : nullptr;
}

int QXGfxShaderUniformIntValue(unsigned int program, const char* name)
{
    bool other = false;
    const KnownUniform* known = name ? KnownOf(program, name, &other) : nullptr;
    return known ? known->intValue : 0;
}

// A shader that fails to compile is left out of the program, so its link fails and it draws nothing.
static void AttachCompiled(GLuint program, GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        glAttachShader(program, shader);
}

// Links a program from two sources; a shader that fails to compile leaves the link failing. Every
// program gives each vertex attribute the same location, so that arrays left enabled between draws
// serve the next program too.
static GLuint BuildProgram(const char* vertex, const char* fragment)
{
    GLuint program = glCreateProgram();
    AttachCompiled(program, GL_VERTEX_SHADER, vertex);
    AttachCompiled(program, GL_FRAGMENT_SHADER, fragment);
    glBindAttribLocation(program, QX_GFX_POSITION_ATTRIBUTE, "aPosition");
    glBindAttribLocation(program, QX_GFX_COLOR_ATTRIBUTE, "aColor");
    glBindAttribLocation(program, QX_GFX_TEXTURE_COORDINATE_ATTRIBUTE, "aTextureCoordinate");
    glLinkProgram(program);
    return program;
}

// Deletes a program and the shaders attached to it.
static void DeleteWithShaders(GLuint program)
{
    GLuint shaders[3] = {0, 0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 3, &count, shaders);
    for (GLsizei i = 0; i < count; ++i)
        glDeleteShader(shaders[i]);
    glDeleteProgram(program);
}

// Every program of the table, in the order of sRecords.
static std::array<GLuint, 6> AllPrograms()
{
    return {sPrograms[1], sPrograms[2],       sPrograms[kDarkenedSlot],
            sCopyProgram, sTintedCopyProgram, sDarkenedCopyProgram};
}

// The program, or 0 (deleted) when it did not link.
static GLuint LinkedOrNothing(GLuint program)
{
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    DeleteWithShaders(program);
    return 0;
}

void Shader::Create()
{
    for (unsigned int slot = 1; slot < 3; ++slot)
        sPrograms[slot] = BuildProgram(gQXGfxVertexSources[slot], gQXGfxFragmentSources[slot]);
    sPrograms[kDarkenedSlot] = BuildProgram(kDarkenedVertex, kDarkenedFragment);
    // The copy programs are only ever a shortcut: one that does not link is left out and the texture
    // program draws instead.
    sCopyProgram = LinkedOrNothing(BuildProgram(kTextureVertex, kCopyFragment));
    sTintedCopyProgram = LinkedOrNothing(BuildProgram(kTextureVertex, kTintedCopyFragment));
    sDarkenedCopyProgram = LinkedOrNothing(BuildProgram(kDarkenedVertex, kDarkenedCopyFragment));
    const std::array<GLuint, 6> programs = AllPrograms();
    for (std::size_t i = 0; i < programs.size(); ++i)
        Record(sRecords[i], programs[i]);
}

void Shader::Destroy()
{
    // Program 0 goes in use first, so the deleted programs are not kept alive by being current.
    // The copy programs may be in use in any mode; without programs there may be no GL to call.
    QXGfxSetRenderMode(0);
    const std::array<GLuint, 6> programs = AllPrograms();
    if (std::any_of(programs.begin(), programs.end(), [](GLuint p) { return p != 0; }))
        QXGfxShaderUse(0);
    for (GLuint program : programs)
    {
        if (program == 0)
            continue;
        DeleteWithShaders(program);
        CHECK_GL_ERROR();
    }
    // GL may give a later program a deleted one's name: nothing recorded may pass on to it.
    for (ProgramRecord& record : sRecords)
        record = ProgramRecord{};
}

unsigned int Shader::GetCurrentProgram()
{
    return QXGfxShaderProgram(QXGfxGetRenderMode());
}

int Shader::GetUniformLocation(const char* name)
{
    return QXGfxShaderUniformLocation(GetCurrentProgram(), name);
}

int Shader::GetAttribLocation(const char* name)
{
    return QXGfxShaderAttribLocation(GetCurrentProgram(), name);
}
