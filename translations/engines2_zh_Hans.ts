<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>exit status %1$@</source>
            <translation>退出状态 %1$@</translation>
        </message>
        <message>
            <source>no installed Apertium direction for %1$@ → %2$@</source>
            <translation>没有已安装的 %1$@ → %2$@ Apertium 翻译方向</translation>
        </message>
        <message>
            <source>The offline translator failed: %1$@</source>
            <translation>离线翻译器出错：%1$@</translation>
        </message>
        <message>
            <source>Already downloaded and can be used directly offline</source>
            <translation>已下载，可直接离线使用</translation>
        </message>
        <message>
            <source>Supported, but the offline language pack has not been downloaded yet</source>
            <translation>支持，但尚未下载离线语言包</translation>
        </message>
        <message>
            <source>This language pair is not supported</source>
            <translation>不支持此语言对</translation>
        </message>
        <message>
            <source>The original language cannot be automatically recognized. Please specify the source language manually in the settings, or use the DeepL / LLM backend instead.</source>
            <translation>无法自动识别原文语言。请在设置中手动指定源语言，或改用 DeepL / LLM 后端。</translation>
        </message>
        <message>
            <source>no offline translator is installed</source>
            <translation>未安装离线翻译器</translation>
        </message>
        <message>
            <source>DeepL returned 0 results</source>
            <translation>DeepL 返回了 0 条结果</translation>
        </message>
        <message>
            <source>DeepL returned %1$@ translations for %2$@ texts</source>
            <translation>DeepL 为 %2$@ 段文本返回了 %1$@ 条译文</translation>
        </message>
        <message>
            <source>No dictionary entries available</source>
            <translation>没有可用的词典条目</translation>
        </message>
        <message>
            <source>Dictionary</source>
            <translation>词典</translation>
        </message>
        <message>
            <source>System dictionary</source>
            <translation>系统词典</translation>
        </message>
        <message>
            <source>The content returned by the dictionary cannot be parsed</source>
            <translation>无法解析词典返回的内容</translation>
        </message>
        <message>
            <source>Dictionary JSON encoding is invalid</source>
            <translation>词典 JSON 编码无效</translation>
        </message>
        <message>
            <source>Definition</source>
            <translation>释义</translation>
        </message>
        <message>
            <source>Dictionary entry lacks a valid meaning</source>
            <translation>词典条目缺少有效释义</translation>
        </message>
        <message>
            <source>AI dictionary</source>
            <translation>AI 词典</translation>
        </message>
    </context>
</TS>
