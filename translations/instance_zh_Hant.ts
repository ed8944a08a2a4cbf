<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>Veltora</name>
        <message>
            <source>Veltora Pro cannot make sure that it runs only once, so it does not start.</source>
            <translation>Veltora Pro 無法確保只執行一個實例，因此不會啟動。</translation>
        </message>
        <message>
            <source>The folder %1$@ is not private to this user.</source>
            <translation>資料夾 %1$@ 不是此使用者私有的。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running, and the addresses given are too long to hand over to it.</source>
            <translation>Veltora Pro 已在執行，但提供的位址過長，無法轉交給它。</translation>
        </message>
        <message>
            <source>Veltora Pro is already running but does not answer. Try again, or quit the running Veltora Pro first.</source>
            <translation>Veltora Pro 已在執行，但沒有回應。請再試一次，或先結束正在執行的 Veltora Pro。</translation>
        </message>
    </context>
</TS>
