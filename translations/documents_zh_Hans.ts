<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Failed to read document content (%1$@)</source>
            <translation>读取文档内容失败（%1$@）</translation>
        </message>
        <message>
            <source>The file is not a readable Office package (%1$@).</source>
            <translation>该文件不是可读取的 Office 文件包（%1$@）。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" has a name that points outside the package.</source>
            <translation>文件包条目“%1$@”的名称指向文件包之外。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is a symbolic link.</source>
            <translation>文件包条目“%1$@”是符号链接。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is neither a file nor a folder.</source>
            <translation>文件包条目“%1$@”既不是文件也不是文件夹。</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is encrypted.</source>
            <translation>文件包条目“%1$@”已加密。</translation>
        </message>
        <message>
            <source>The package has no member "%1$@".</source>
            <translation>文件包中没有成员“%1$@”。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is too large to read.</source>
            <translation>文件包成员“%1$@”过大，无法读取。</translation>
        </message>
        <message>
            <source>The package member "%1$@" is damaged (%2$@).</source>
            <translation>文件包成员“%1$@”已损坏（%2$@）。</translation>
        </message>
        <message>
            <source>Reading Office documents is not installed</source>
            <translation>未安装 Office 文档读取组件</translation>
        </message>
        <message>
            <source>Reading PDF documents is not installed</source>
            <translation>未安装 PDF 文档读取组件</translation>
        </message>
    </context>
</TS>
