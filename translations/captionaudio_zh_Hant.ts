<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Caption audio is not installed</source>
            <translation>字幕音訊元件未安裝</translation>
        </message>
        <message>
            <source>Speech recognition is not installed</source>
            <translation>語音辨識未安裝</translation>
        </message>
        <message>
            <source>No sound server is running (%1$@).</source>
            <translation>沒有正在執行的聲音伺服器（%1$@）。</translation>
        </message>
        <message>
            <source>No available monitor is detected and system audio capture cannot be started.</source>
            <translation>未偵測到可用的顯示器，無法開始錄製系統聲音。</translation>
        </message>
        <message>
            <source>The sound server refused to record: %1$@</source>
            <translation>聲音伺服器拒絕錄音：%1$@</translation>
        </message>
        <message>
            <source>The sound server stopped the recording: %1$@</source>
            <translation>聲音伺服器停止了錄音：%1$@</translation>
        </message>
    </context>
</TS>
