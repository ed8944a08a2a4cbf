<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Format-preserving translation .%1$@ is not supported yet.</source>
            <translation>暫不支援 .%1$@ 格式的保留格式翻譯。</translation>
        </message>
        <message>
            <source>Failed to repack document: %1$@</source>
            <translation>重新封裝文件失敗：%1$@</translation>
        </message>
        <message>
            <source>The file "%1$@" could not be read or written (%2$@).</source>
            <translation>無法讀寫檔案「%1$@」（%2$@）。</translation>
        </message>
        <message>
            <source>not UTF-8 text</source>
            <translation>不是 UTF-8 文字</translation>
        </message>
        <message>
            <source>Rollback text does not match document</source>
            <translation>還原文字與文件不符</translation>
        </message>
        <message>
            <source>The engine gave the Chinese text back untranslated.</source>
            <translation>翻譯引擎原樣傳回了中文文字，沒有翻譯。</translation>
        </message>
    </context>
</TS>
