// Quorvix shader sources and program table, internal to the graphics layer: the four GLSL sources
// (indexed by render mode, slot 0 empty) and the GL program built from each pair, beside them the
// texture program's darkened form, which stands in for it while a darkness mask is in force, and the copy
// program (the texture program's vertex stage, a fragment stage that only fetches the texel). The public
// operations (Shader::Create, Destroy, GetUniformLocation) are declared in graphics.h. Depends on
// GLEW/OpenGL.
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

/// GL program name of the copy program (QXGfxMeshDrawCopy, mesh.h); 0 before Shader::Create and when it
/// did not link.
unsigned int QXGfxCopyProgram();
