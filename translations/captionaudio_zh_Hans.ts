<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Caption audio is not installed</source>
            <translation>字幕音频组件未安装</translation>
        </message>
        <message>
            <source>Speech recognition is not installed</source>
            <translation>语音识别未安装</translation>
        </message>
        <message>
            <source>No sound server is running (%1$@).</source>
            <translation>没有正在运行的声音服务器（%1$@）。</translation>
        </message>
        <message>
            <source>No available monitor is detected and system audio capture cannot be started.</source>
            <translation>未检测到可用的显示器，无法开始录制系统声音。</translation>
        </message>
        <message>
            <source>The sound server refused to record: %1$@</source>
            <translation>声音服务器拒绝录音：%1$@</translation>
        </message>
        <message>
            <source>The sound server stopped the recording: %1$@</source>
            <translation>声音服务器停止了录音：%1$@</translation>
        </message>
    </context>
</TS>
