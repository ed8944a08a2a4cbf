<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Format-preserving translation .%1$@ is not supported yet.</source>
            <translation>暂不支持 .%1$@ 格式的保留格式翻译。</translation>
        </message>
        <message>
            <source>Failed to repack document: %1$@</source>
            <translation>重新打包文档失败：%1$@</translation>
        </message>
        <message>
            <source>The file "%1$@" could not be read or written (%2$@).</source>
            <translation>无法读写文件“%1$@”（%2$@）。</translation>
        </message>
        <message>
            <source>not UTF-8 text</source>
            <translation>不是 UTF-8 文本</translation>
        </message>
        <message>
            <source>Rollback text does not match document</source>
            <translation>回滚文本与文档不匹配</translation>
        </message>
        <message>
            <source>The engine gave the Chinese text back untranslated.</source>
            <translation>翻译引擎原样返回了中文文本，没有翻译。</translation>
        </message>
    </context>
</TS>
