// Quorvix shader sources and program table, internal to the graphics layer: the four GLSL sources
// (indexed by render mode, slot 0 empty) and the GL program built from each pair, beside them the
// texture program's darkened form, which stands in for it while a darkness mask is in force, and the copy
// programs (the texture program's vertex stage, a fragment stage that only fetches the texel, or fetches it
// and applies the tint and fade) with a darkened form. Beside each program the table keeps the locations of
// the uniforms the layer sets and the values it last wrote into them, so that a write that changes nothing is
// left out; and it knows which program is in use, so that a write into another waits until that one is
// put in use (QXGfxShaderUse) and a draw switches programs only when it needs another. Writes or
// glUseProgram through GL calls of one's own would leave that knowledge stale (the frame start forgets
// which program is in use). The public operations (Shader::Create, Destroy, GetUniformLocation) are
// declared in graphics.h. Depends on GLEW/OpenGL.
#pragma once

/// Vertex shader source per render mode; slot 0 is the empty string.
extern const char* const gQXGfxVertexSources[3];
/// Fragment shader source per render mode; slot 0 is the empty string.
extern const char* const gQXGfxFragmentSources[3];

/// GL program name of a render mode's slot (0 for slot 0, for an unknown mode, and before Shader::Create);
/// for mode 2 the darkened texture program while it is selected.
unsigned int QXGfxShaderProgram(unsigned int mode);

/// Whether render mode 2 stands for the darkened texture program (true) or the plain one, from the next
/// glUseProgram on; QXGfxDarkenByMask and QXGfxDarkenOff select it.
void QXGfxShaderSelectDarkened(bool darkened);

/// GL program name of the copy program (QXGfxMeshDrawCopy, mesh.h): the plain texel copy, or with tinted
/// the one that applies the tint and fade too; the darkened copy while the darkened texture program is
/// selected, whichever is asked. 0 before Shader::Create and when it did not link.
unsigned int QXGfxCopyProgram(bool tinted);

/// Puts program in use unless it is already, and sends it the writes it got while another was in use.
/// Every draw of the layer calls it for the program it draws with.
void QXGfxShaderUse(unsigned int program);

/// Makes the next QXGfxShaderUse call glUseProgram whatever it was last given (other code's GL may
/// have put another program in use).
void QXGfxShaderForgetUse();

/// Vertex attribute locations every program is linked with (a program without the attribute has none).
constexpr int QX_GFX_POSITION_ATTRIBUTE = 0;
constexpr int QX_GFX_COLOR_ATTRIBUTE = 1;
constexpr int QX_GFX_TEXTURE_COORDINATE_ATTRIBUTE = 2;

/// Location of a uniform in one of the table's programs, found once per program for the uniforms the
/// layer sets (the matrices, tint, transparency, blend colour, texture, offsets and the mask's), looked
/// up by name for any other; -1 for program 0 or a name the program lacks.
int QXGfxShaderUniformLocation(unsigned int program, const char* name);

/// Location of a vertex attribute in one of the table's programs (found once per program); -1 for
/// program 0 or a name the program lacks.
int QXGfxShaderAttribLocation(unsigned int program, const char* name);

/// Writes count floats (1 to 4: a vector; 16: a matrix, column by column) into a uniform of program,
/// which must be the one in use. A uniform the layer sets is written only when its value differs, bit
/// for bit, from the one last written through here (every uniform starts at 0, as GL links it), unless
/// always is true; any other name is always written. Nothing for program 0 or a name the program lacks.
void QXGfxShaderWriteUniform(unsigned int program, const char* name, const float* values, int count,
                             bool always = false);

/// As QXGfxShaderWriteUniform, for a sampler or integer uniform.
void QXGfxShaderWriteUniformInt(unsigned int program, const char* name, int value);

/// The value last written through QXGfxShaderWriteUniform into one of the uniforms the layer sets (16
/// floats, of which the uniform's own count are used), 0s until then; null for any other name, program 0
/// or a uniform the program lacks.
const float* QXGfxShaderUniformValue(unsigned int program, const char* name);

/// As QXGfxShaderUniformValue for an integer uniform written through QXGfxShaderWriteUniformInt; 0 when
/// there is none.
int QXGfxShaderUniformIntValue(unsigned int program, const char* name);
