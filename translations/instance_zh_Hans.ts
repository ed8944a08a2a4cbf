<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro cannot make sure that it runs only once, so it does not start.</source>
            <translation>Veltora Pro 无法确保只运行一个实例，因此不会启动。</translation>
        </message>
        <message>
            <source>The folder %1$@ is not private to this user.</source>
            <translation>文件夹 %1$@ 不是此用户私有的。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running, and the addresses given are too long to hand over to it.</source>
            <translation>Veltora Pro 已在运行，但给出的地址过长，无法转交给它。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running but does not answer. Try again, or quit the running Veltora Pro first.</source>
            <translation>Veltora Pro 已在运行，但没有响应。请重试，或先退出正在运行的 Veltora Pro。</translation>
        </message>
    </context>
</TS>
